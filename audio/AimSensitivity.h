#pragma once
// How far the view turns for a drag, as a factor on the aiming rule's
// degrees per screen width, and the settings' slider that sets it. The
// slider's middle is the game's own rule (factor 1); its ends halve and
// double it, on a doubling scale so each side of the middle feels alike.
#include "audio/SliderSetting.h"

class AimSensitivity : public SliderSetting<AimSensitivity> {
public:
    static constexpr float kMinFactor = 0.5f, kMaxFactor = 2.0f;

    // The slider's position, 0 to 1; read from the preferences at the first use and cached.
    static inline core::Persisted<float> Value{"AimSensitivity", 0.5f};

    // The factor for the stored position; a position out of range (an edited
    // or damaged store) reads as the nearest end, one that is not a number as the middle.
    static float Factor();
};
