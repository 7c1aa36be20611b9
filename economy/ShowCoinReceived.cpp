/*
 * Show fills the label, starts the timer and raises isBusy; Update runs the timer down, and Close
 * hides the object and clears isBusy.
 */
#include "economy/ShowCoinReceived.h"

#include <string>

#include "audio/Audio.h"

namespace {
constexpr float kShowTime = 2.0f;
}

// A new engine run is a new start of the application.
const bool ShowCoinReceived::runStaticsReset_ = core::OnRunStart([] { isBusy = false; });

void ShowCoinReceived::Show(int value) {
    if (AudioManager::me) AudioManager::me->Coin();
    isBusy = true;
    if (display)
        display->SetText(core::Strings::Format("coins.added", {core::Strings::Number(value)}));
    timer = kShowTime;
    gameObject().SetActive(true);
    // The press that opened the pop-up can still read as down in this frame, so one LateUpdate
    // ignores the key.
    skipOnce = true;
}

void ShowCoinReceived::Update() {
    // Unscaled, so the pop-up also closes over a frozen world.
    timer -= core::Time::unscaledDeltaTime;
    if (timer <= 0) Close();
}

void ShowCoinReceived::LateUpdate() {
    if (skipOnce) {
        skipOnce = false;
        return;
    }
    if (core::Input::GetKeyDown(core::KeyCode::Escape)) {
        timer = 0;
        Close();
    }
}

void ShowCoinReceived::Close() {
    isBusy = false;
    gameObject().SetActive(false);
}

ARCHERY_CLASS(ShowCoinReceived);
