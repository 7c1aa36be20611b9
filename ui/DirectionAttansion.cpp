/*
 * Moves an object back and forth by adding a running offset to the position read in Awake, with
 * one flag choosing the leg.
 */
#include "ui/DirectionAttansion.h"

#include <cmath>

#include "platform/ui/Accessibility.h"

ARCHERY_CLASS(DirectionAttansion);

void DirectionAttansion::Reflect(core::ClassBuilder<DirectionAttansion>& c) {
    c.Field("displacement", &DirectionAttansion::displacement)
        .Field("speed", &DirectionAttansion::speed);
}

void DirectionAttansion::Awake() {
    localPos = transform().localPosition();
}

void DirectionAttansion::Update() {
    if (ui::Accessibility::ReducedMotion()) return;  // the arrow rests where it was placed
    float v = static_cast<float>(speed) * core::Time::unscaledDeltaTime;
    float d = static_cast<float>(displacement);
    if (!direction) {
        offset += v;
        // The offset is not clamped at the turn: with displacement 10 and steps of 3 it goes 3, 6,
        // 9, 12.
        if (std::abs(offset) >= std::abs(d)) direction = true;
    } else {
        offset -= 2 * v;
        // For a positive displacement this turns once the offset drops below zero: from 12 in
        // steps of 6 it passes 6 and 0, then turns at -6.
        if (std::abs(d - offset) > std::abs(d)) direction = false;
    }
    transform().SetLocalPosition(localPos + core::Vector3(offset, 0, 0));
}
