/*
 * Keeps no state: callers own the timers, passed by reference.
 */
#include "ui/SlideStep.h"

#include <algorithm>

namespace slide_step {

void Place(core::Transform& element, const core::Vector2& at) {
    element.SetPosition({at.x, at.y, 0});
}

bool Advance(core::Transform& element, float& timer, float step, bool inverse,
             const core::Vector2& from, const core::Vector2& to) {
    timer = std::max(timer - step, 0.0f);
    // The distance from the rest point: at timer 0.25 a slide in has 25% left, an inverse one is
    // 75% out.
    float t = inverse ? 1 - timer : timer;
    Place(element, to + (from - to) * core::Clamp01(t));
    return timer == 0;
}

bool CountDown(float& timerWait, float dt) {
    timerWait -= dt;
    return timerWait <= 0;
}

}  // namespace slide_step
