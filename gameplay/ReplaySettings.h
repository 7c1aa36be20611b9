#pragma once
// The setting that shows the winning shot again before the win panel, and
// the settings screen's switch for it. On unless the player turned it off.
#include "platform/core/Core.h"
#include "platform/ui/KnobSwitch.h"

class ReplaySettings : public ui::KnobSwitch {
public:
    // Whether winning shots are replayed; read from the preferences at the first use.
    static bool On() { return _state.Get() == 1; }
    // The switch's button: turns the replay over and swings the knob there.
    void Switch();

    static void Reflect(core::ClassBuilder<ReplaySettings>& c) {
        c.Base<ui::KnobSwitch>().Method("Switch", &ReplaySettings::Switch);
    }

protected:
    bool IsOn() const override { return On(); }

private:
    // 1 is on, anything else off; written as 1 or 0.
    static inline core::Persisted<int> _state{"Replay", 1};
};
