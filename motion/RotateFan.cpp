/*
 * Blends world rotations copied once, so a target that turns along does not shift the end.
 */
#include "motion/RotateFan.h"

void RotateFan::TakeEnds(const core::Transform& end) {
    origin = transform().rotation();
    dest = end.rotation();
}

void RotateFan::Place(float t) {
    transform().SetRotation(core::Slerp(origin, dest, t));
}

ARCHERY_CLASS(RotateFan);
