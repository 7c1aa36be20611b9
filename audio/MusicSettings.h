#pragma once
// The music volume, 0 to 1, and the slider that sets it; the music and the
// props' hums follow it.
#include "audio/SliderSetting.h"

class MusicSettings : public SliderSetting<MusicSettings> {
public:
    // Read from the preferences at the first use and cached; written through.
    static inline core::Persisted<float> Value{"MusicStatus", 1};
};
