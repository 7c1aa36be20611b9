#pragma once
// The vibration setting, the one way the game vibrates, and the settings
// screen's switch for it.
#include <cstdint>

#include "platform/core/Core.h"
#include "platform/ui/KnobSwitch.h"

class VibrationManager : public ui::KnobSwitch {
    struct On;

public:
    // Vibrates for that long, unless vibration is off or the previous
    // vibration started less than 0.4 s ago: such a request is dropped.
    static void Request(int64_t milliseconds);
    // The switch's button: turns vibration over and swings the knob there.
    void Switch();

    // Whether vibration is on; read from the preferences at the first use. Only the switch turns
    // it.
    using ValueProperty = core::OwnedStaticProperty<bool, On, VibrationManager>;
    static ValueProperty Value;

    // Unscaled time at which the last vibration started.
    static inline float time = 0;

    static void Reflect(core::ClassBuilder<VibrationManager>& c);

protected:
    bool IsOn() const override { return Value; }

private:
    struct On {
        static bool Get() { return _state.Get() == 1; }
        static void Set(bool on) { _state = on ? 1 : 0; }
    };
    // 1 is on, anything else off; written as 1 or 0.
    static inline core::Persisted<int> _state{"Vibration", 1};
    static const bool runStaticsReset_;
};
