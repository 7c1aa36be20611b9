/*
 * Leaves the choice of surviving copy to core::KeepFirstInstance, tracked through `me`.
 */
#include "gameplay/MultiScene.h"

void MultiScene::Awake() {
    core::KeepFirstInstance(me, *this);
}

ARCHERY_CLASS(MultiScene);
