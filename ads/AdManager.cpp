/*
 * Keeps the first instance to wake as the shared one and runs rewards synchronously.
 */
#include "ads/AdManager.h"

void AdManager::Awake() {
    if (!me) {
        me = this;
    } else if (me.Get() != this) {
        core::Destroy(&gameObject());
    }
}

void AdManager::ShowRewardVideo(const OnLoad& onComplete) {
    if (onComplete) onComplete();
}

ARCHERY_CLASS(AdManager);
