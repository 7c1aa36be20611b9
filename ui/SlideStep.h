#pragma once
// The frame arithmetic both mover bases share: a slide runs its timer from 1
// down to 0 on unscaled time and places the element between its start and
// rest points.
#include "platform/core/Core.h"

namespace slide_step {

// A frame this long (a scene load, a hitch) moves nothing, so the slide does not jump.
inline constexpr float kLongFrame = 0.2f;

// Puts the element at a world (x, y), on the canvas plane (z = 0).
void Place(core::Transform& element, const core::Vector2& at);

// Counts `timer` down by `step`, not below 0, and places the element: in,
// from `from` to `to`; inverse, from `to` to `from`. True when the slide
// ended in this frame.
bool Advance(core::Transform& element, float& timer, float step, bool inverse,
             const core::Vector2& from, const core::Vector2& to);

// Counts a pause down; true in the frame it runs out.
bool CountDown(float& timerWait, float dt);

}  // namespace slide_step
