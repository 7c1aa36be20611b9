#pragma once
// A pop-up that shows "+" and an amount of coins, closing itself after 2 s
// of unscaled time or on the back key (not the press that opened it).
#include "platform/core/Core.h"
#include "platform/ui/Text.h"

class ShowCoinReceived : public core::Component {
public:
    void Show(int value);

    core::Ref<ui::Text> display;        // designer-set
    static inline bool isBusy = false;  // a pop-up is showing

    static void Reflect(core::ClassBuilder<ShowCoinReceived>& c) {
        c.Field("display", &ShowCoinReceived::display).Method("Show", &ShowCoinReceived::Show);
    }

    void Update() override;
    void LateUpdate() override;

private:
    void Close();

    float timer = 0;
    bool skipOnce = false;
    static const bool runStaticsReset_;
};
