#pragma once
// The vibration setting, the one way the game vibrates, and the settings
// screen's switch: a knob that swings between two markers in 0.25 s of real
// time (also while the game is paused), its image fading as it goes to on.
#include <cstdint>

#include "platform/core/Core.h"
#include "platform/ui/Image.h"

class VibrationManager : public core::Component {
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

    // ---- designer-set ----
    core::Ref<core::Transform> _left, _right;  // the knob's places when off and on
    core::Ref<core::Transform> _box;           // the knob
    core::Ref<ui::Image> img;                  // white, opaque when off, invisible when on

    // ---- run time ----
    float _val = 0;  // the knob between _left (0) and _right (1)
    core::Vector3 _l{0, 0, 0}, _r{0, 0, 0};
    float _targetVal = 0;
    // Unscaled time at which the last vibration started.
    static inline float time = 0;

    static void Reflect(core::ClassBuilder<VibrationManager>& c);

    void Start() override;
    void Update() override;

private:
    void Place();

    struct On {
        static bool Get() { return _state.Get() == 1; }
        static void Set(bool on) { _state = on ? 1 : 0; }
    };
    // 1 is on, anything else off; written as 1 or 0.
    static inline core::Persisted<int> _state{"Vibration", 1};
    static const bool runStaticsReset_;
};
