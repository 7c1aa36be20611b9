#include "economy/GemsManager.h"

#include <algorithm>

namespace {
constexpr float kStepInterval = 0.2f;
constexpr float kRecentWindow = 3.0f;
constexpr float kPulseTop = 1.2f;
constexpr float kPulseSpeed = 1.0f;  // half the coin counter's: keys are fewer and weightier
}  // namespace

GemsManager::ValueProperty GemsManager::Value;

// A new engine run is a new start of the application.
const bool GemsManager::runStaticsReset_ =
    core::RegisterSystem(0, [](const core::EngineOptions&) -> std::unique_ptr<core::EngineSystem> {
        oldTime = -1;
        oldValue = 0;
        return nullptr;
    });

GemsManager::ValueProperty::operator int() const {
    return _value.Get();
}

GemsManager::ValueProperty& GemsManager::ValueProperty::operator=(int value) {
    oldValue = _value.Get();
    oldTime = core::Time::unscaledTime;
    _value = std::clamp(value, 0, kMaxKeys);
    onChange.Invoke();
    return *this;
}

bool GemsManager::HasRecent() {
    return oldTime >= 0 && core::Time::unscaledTime - oldTime <= kRecentWindow;
}

void GemsManager::Start() {
    subscription_ = onChange.Subscribe([this] { Display(); });
    if (!Animate) {
        SetEnabled(false);
        Display();
        return;
    }
    if (!HasRecent()) {
        Display();
        return;
    }
    // Entered just after a change: step again from the count before it.
    current = oldValue;
    ShowKeys();
    if (current != Value) timer = kStepInterval;
}

void GemsManager::Display() {
    if (Animate && HasRecent()) {
        Step();
        if (current != Value) timer = kStepInterval;
        ZOOM = 1;
        DIRECTION = 1;
    } else {
        current = Value;
    }
    ShowKeys();
}

void GemsManager::Step() {
    const int value = Value;
    const int half = (value - current) / 2;
    if (current < value) {
        current += std::max(half, 1);
    } else if (current > value) {
        current += std::min(half, -1);
    }
}

void GemsManager::ShowKeys() {
    for (size_t i = 0; i < allKeys.size() && i < static_cast<size_t>(kMaxKeys); ++i)
        if (allKeys[i]) allKeys[i]->SetActive(static_cast<int>(i) < current);
}

void GemsManager::Update() {
    const float dt = core::Time::unscaledDeltaTime;
    if (DIRECTION > 0 && ZOOM < kPulseTop) {
        ZOOM += kPulseSpeed * dt;
        if (ZOOM >= kPulseTop) {
            ZOOM = kPulseTop;
            DIRECTION = -1;
        }
        transform().SetLocalScale({ZOOM, ZOOM, ZOOM});
    } else if (DIRECTION <= 0 && ZOOM > 1) {
        ZOOM = std::max(ZOOM - kPulseSpeed * dt, 1.0f);
        transform().SetLocalScale({ZOOM, ZOOM, ZOOM});
    }
    if (timer > 0) {
        timer -= dt;
        if (timer <= 0) Display();
    }
}

ARCHERY_CLASS(GemsManager);
