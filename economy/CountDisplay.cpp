#include "economy/CountDisplay.h"

#include <algorithm>

namespace {
constexpr float kCountStepInterval = 0.2f;
constexpr float kPulseTop = 1.2f;
}  // namespace

CountDisplay::CountDisplay(PersistedCount& count, float pulseSpeed, float* hold)
    : count_(count), pulseSpeed_(pulseSpeed), hold_(hold) {}

void CountDisplay::Start() {
    subscription_ = count_.changeEvent().Subscribe([this] { Display(); });
    if (!Animate) {
        SetEnabled(false);
        Display();
        return;
    }
    if (!HasRecent()) {
        Display();
        return;
    }
    // Entered just after a change: step again from where the last scene stood.
    current = count_.OldValue();
    Show();
    if (current != count_.Get()) timer = kCountStepInterval;
}

void CountDisplay::Display() {
    // Only an animated display holds back: one that shows changes at once
    // has no frame calls left to count the hold down.
    if (Animate && hold_ && *hold_ > 0) {
        timer = kCountStepInterval;
        return;
    }
    if (Animate && HasRecent()) {
        Step();
        if (current != count_.Get()) timer = kCountStepInterval;
        ZOOM = 1;
        DIRECTION = 1;
    } else {
        current = count_.Get();
    }
    Displayed();
    Show();
}

void CountDisplay::Update() {
    const float dt = core::Time::unscaledDeltaTime;
    Pulse(dt);
    if (timer > 0) {
        if (hold_ && *hold_ > 0) {
            *hold_ -= dt;
        } else {
            timer -= dt;
            if (timer <= 0) Display();
        }
    }
}

void CountDisplay::Pulse(float dt) {
    if (DIRECTION > 0 && ZOOM < kPulseTop) {
        ZOOM += pulseSpeed_ * dt;
        if (ZOOM >= kPulseTop) {
            ZOOM = kPulseTop;
            DIRECTION = -1;
        }
        transform().SetLocalScale({ZOOM, ZOOM, ZOOM});
    } else if (DIRECTION <= 0 && ZOOM > 1) {
        ZOOM = std::max(ZOOM - pulseSpeed_ * dt, 1.0f);
        transform().SetLocalScale({ZOOM, ZOOM, ZOOM});
    }
}
