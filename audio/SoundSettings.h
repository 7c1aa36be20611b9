#pragma once
// The sound-effect volume, 0 to 1, and the slider that sets it. Any part of
// the game reads Value at any time, with or without the settings screen.
#include "audio/SliderSetting.h"

class SoundSettings : public SliderSetting<SoundSettings> {
public:
    // Read from the preferences at the first use and cached; written through.
    static inline core::Persisted<float> Value{"SoundStatus", 1};
};
