#pragma once
// Short text messages (toasts), one at a time for 2.5 s each; messages that
// arrive while one shows wait their turn, oldest first. Scene controls call
// Show and ShowLater with their texts.
#include <deque>
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class MessageSystem : public core::Component {
public:
    static inline core::Ref<MessageSystem> me;

    // Shows `msg` now, or after the toasts before it.
    void Show(const std::string& msg);
    // Shows `msg` once `_timer` seconds have passed (this replaces what is left of a toast on
    // screen).
    void ShowLater(const std::string& msg, float _timer);

    core::Ref<core::GameObject> messageUI;  // the toast
    core::Ref<ui::Text> messageText;

    static void Reflect(core::ClassBuilder<MessageSystem>& c) {
        c.Field("messageUI", &MessageSystem::messageUI)
            .Field("messageText", &MessageSystem::messageText)
            .Method("Show", &MessageSystem::Show)
            .Method("ShowLater", &MessageSystem::ShowLater);
    }

    void Awake() override { me = this; }
    void Update() override;

private:
    std::deque<std::string> _remain;
    float timer = 0;  // unscaled seconds the toast stays up; 0 or below: no toast
};
