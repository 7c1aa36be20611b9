/*
 * Blends world positions copied once, so a target that moves along does not shift the end.
 */
#include "motion/Translate.h"

void Translate::TakeEnds(const core::Transform& end) {
    origin = transform().position();
    dest = end.position();
}

void Translate::Place(float t) {
    transform().SetPosition(core::Lerp(origin, dest, t));
}

ARCHERY_CLASS(Translate);
