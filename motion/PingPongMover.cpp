#include "motion/PingPongMover.h"

#include "gameplay/Gameplay.h"

namespace {
// Fifty steps of 0.02 s add up to a little under 1 in floats; a leg that is
// that close to its end has reached it, so a one-second leg turns on time.
constexpr float kEndSlack = 1e-4f;
}  // namespace

void PingPongMover::Start() {
    if (!target && transform().childCount() > 0) target = transform().GetChild(0);
    if (!target) {
        core::LogError(core::ObjectPath(&gameObject()), ": ", classInfo().name,
                       " has no target and no child to move to; it stays put");
        SetEnabled(false);
        return;
    }
    TakeEnds(*target);
    rb2d.Collect(gameObject());
}

void PingPongMover::FixedUpdate() {
    if (!GamePlayManager::started) return;
    rb2d.ReleaseWoken();
    const float d = core::Time::deltaTime * speed;
    if (!isReverse_) {
        time_ += d;
        if (time_ >= 1 - kEndSlack) {
            time_ = 1;
            isReverse_ = true;
        }
    } else {
        time_ -= d;
        if (time_ <= kEndSlack) {
            time_ = -time_;  // the overshoot is reflected
            isReverse_ = false;
        }
    }
    Place(core::Clamp01(time_));
}
