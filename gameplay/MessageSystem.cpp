/*
 * Feeds toasts from a queue through one timer: Show displays or queues a message, and Update
 * counts down, hides the panel and shows the next.
 */
#include "gameplay/MessageSystem.h"

namespace {
constexpr float kToastSeconds = 2.5f;
}

void MessageSystem::Show(const std::string& msg) {
    if (timer > 0) {
        _remain.push_back(msg);
        return;
    }
    if (messageText) messageText->SetText(msg);
    timer = kToastSeconds;
    if (messageUI) messageUI->SetActive(true);
}

void MessageSystem::ShowLater(const std::string& msg, float _timer) {
    // The toast timer doubles as the delay. Update shows nothing until it runs out, and messages
    // already queued still go before this one.
    timer = _timer;
    _remain.push_back(msg);
}

void MessageSystem::Update() {
    if (timer > 0) {
        timer -= core::Time::unscaledDeltaTime;
        // The frame a toast ends shows none, so two toasts never run into each other.
        if (timer <= 0 && messageUI) messageUI->SetActive(false);
        return;
    }
    if (_remain.empty()) return;
    // Taken off the queue before Show, which displays it at once because the timer has run out
    // here.
    std::string next = std::move(_remain.front());
    _remain.pop_front();
    Show(next);
}

ARCHERY_CLASS(MessageSystem);
