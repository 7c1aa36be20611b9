/*
 * Keeps the coin wallet and its lifetime total, and rolls the counter labels toward the wallet. A
 * set first settles the sound and the total, then stores the value, whose change event drives the
 * counters through CountDisplay, which calls Step, Displayed and Show in that order.
 */
#include "economy/CurrencyManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "audio/Audio.h"

namespace {

constexpr int kStepsPerRoll = 3;
constexpr float kPulseSpeed = 2.0f;

void PlayCoin() {
    if (AudioManager::me) AudioManager::me->Coin();
}

}  // namespace

CurrencyManager::ValueProperty CurrencyManager::Value;
CurrencyManager::MaxValueProperty CurrencyManager::MaxValue;

// A new engine run is a new start of the application.
const bool CurrencyManager::runStaticsReset_ = core::OnRunStart([] {
    tuneCount = 0;
    mute = false;
    wait = 0;
});

void CurrencyManager::Coins::Set(int value) {
    const int before = _value.Get();
    if (value > before && tuneCount == 0 && !mute) PlayCoin();
    if (value > before) MaxValue = MaxValue + (value - before);
    // Good for one set only: a set that lowers the wallet uses it up too.
    mute = false;
    _value.Set(value);
}

CurrencyManager::CurrencyManager() : CountDisplay(_value, kPulseSpeed, &wait) {}

void CurrencyManager::Start() {
    myText = GetComponent<ui::Text>();
    CountDisplay::Start();
}

bool CurrencyManager::HasRecent() const {
    return CountDisplay::HasRecent() || tuneCount > 0;
}

void CurrencyManager::Step() {
    // A roll that a new change interrupts keeps the steps it has left.
    if (counter == 0) counter = kStepsPerRoll;
    diff = std::abs(current - Value);
    --counter;
    const int value = Value;
    if (current == value) return;
    if (counter < 1) {
        current = value;
        return;
    }
    // From 100 to 120, the first step moves 20 / 3 = 6 to 106, the second 14 / 3 = 4 to 110, and
    // the third takes the branch above and lands on 120.
    const int move = std::max(diff / kStepsPerRoll, 1);
    current += current < value ? move : -move;
}

void CurrencyManager::Displayed() {
    if (tuneCount > 0) {
        --tuneCount;
        PlayCoin();
    }
}

void CurrencyManager::Show() {
    if (myText) myText->SetLocalized("number", {current});
}

ARCHERY_CLASS(CurrencyManager);
