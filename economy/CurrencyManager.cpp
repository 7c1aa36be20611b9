#include "economy/CurrencyManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "audio/Audio.h"

namespace {

constexpr float kStepInterval = 0.2f;
constexpr float kRecentWindow = 3.0f;
constexpr int kStepsPerRoll = 3;
constexpr float kPulseTop = 1.2f;
constexpr float kPulseSpeed = 2.0f;

void PlayCoin() {
    if (AudioManager::me) AudioManager::me->Coin();
}

}  // namespace

CurrencyManager::ValueProperty CurrencyManager::Value;
CurrencyManager::MaxValueProperty CurrencyManager::MaxValue;

// A new engine run is a new start of the application.
const bool CurrencyManager::runStaticsReset_ =
    core::RegisterSystem(0, [](const core::EngineOptions&) -> std::unique_ptr<core::EngineSystem> {
        tuneCount = 0;
        mute = false;
        wait = 0;
        oldTime = -1;
        oldValue = 0;
        return nullptr;
    });

CurrencyManager::ValueProperty::operator int() const {
    return _value.Get();
}

CurrencyManager::ValueProperty& CurrencyManager::ValueProperty::operator=(int value) {
    const int before = _value.Get();
    if (value > before && tuneCount == 0 && !mute) PlayCoin();
    if (value > before) MaxValue = MaxValue + (value - before);
    mute = false;
    oldValue = before;
    oldTime = core::Time::unscaledTime;
    _value = value;
    onChange.Invoke();
    return *this;
}

CurrencyManager::MaxValueProperty::operator int() const {
    return _max_value.Get();
}

CurrencyManager::MaxValueProperty& CurrencyManager::MaxValueProperty::operator=(int value) {
    _max_value = value;
    return *this;
}

bool CurrencyManager::HasRecent() {
    if (oldTime >= 0 && core::Time::unscaledTime - oldTime <= kRecentWindow) return true;
    return tuneCount > 0;
}

void CurrencyManager::Start() {
    myText = GetComponent<ui::Text>();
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
    // Entered just after a change: roll again from where the last scene stood.
    current = oldValue;
    Show();
    if (current != Value) timer = kStepInterval;
}

void CurrencyManager::Display() {
    // Only a rolling counter holds back: one that shows changes at once has
    // no frame calls left to count the hold down.
    if (Animate && wait > 0) {
        timer = kStepInterval;
        return;
    }
    if (Animate && HasRecent()) {
        if (counter == 0) counter = kStepsPerRoll;
        diff = std::abs(current - Value);
        Step();
        if (current != Value) timer = kStepInterval;
        ZOOM = 1;
        DIRECTION = 1;
    } else {
        current = Value;
    }
    if (tuneCount > 0) {
        --tuneCount;
        PlayCoin();
    }
    Show();
}

void CurrencyManager::Step() {
    --counter;
    const int value = Value;
    if (current == value) return;
    if (counter < 1) {
        current = value;
        return;
    }
    const int move = std::max(diff / kStepsPerRoll, 1);
    current += current < value ? move : -move;
}

void CurrencyManager::Show() {
    if (myText) myText->SetText(std::to_string(current));
}

void CurrencyManager::Update() {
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
        if (wait > 0) {
            wait -= dt;
        } else {
            timer -= dt;
            if (timer <= 0) Display();
        }
    }
}

ARCHERY_CLASS(CurrencyManager);
