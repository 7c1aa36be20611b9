#pragma once
// The hum of the drones and balloons of a level, at the music volume, from
// the start of play while any is left; once the last goes it stays silent.
#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

class DroneSound : public core::Component {
public:
    // Balloons and drones left: raised at each one's first frame, lowered when one is destroyed.
    static inline int32_t droneCount = 0;

    core::Ref<audio::AudioSource> asc;  // its looping is the source's setting
    float volume = 0.25f;

    static void Reflect(core::ClassBuilder<DroneSound>& c) {
        c.Field("asc", &DroneSound::asc).Field("volume", &DroneSound::volume);
    }

    void Awake() override;
    void Update() override;

    bool isPlaying() const { return isPlaying_; }

private:
    bool isPlaying_ = false;
};
