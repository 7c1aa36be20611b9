/*
 * Turns its object about its own axes, independent of time scale.
 */
#include "motion/RotateEntity.h"

void RotateEntity::Update() {
    transform().Rotate(angle * core::Time::unscaledDeltaTime, core::Space::Self);
}

ARCHERY_CLASS(RotateEntity);
