#include "gameplay/MultiScene.h"

void MultiScene::Awake() {
    if (!me) {
        me = this;
        core::DontDestroyOnLoad(&gameObject());
    } else if (me.Get() != this) {
        core::Destroy(&gameObject());
    }
}

ARCHERY_CLASS(MultiScene);
