#pragma once
// The groan of the zombies left in a level: 1 s into play, then every 4 to
// 5 s, at the music volume, while any zombie is alive and the level runs.
#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

class ZombieSound : public core::Component {
public:
    // Zombies alive in the level: raised at each zombie's first frame, lowered at its destruction.
    static inline int32_t zombieCount = 0;

    core::Ref<audio::AudioSource> asc;
    float volume = 0.5f;  // before the music setting

    static void Reflect(core::ClassBuilder<ZombieSound>& c) {
        c.Field("asc", &ZombieSound::asc).Field("volume", &ZombieSound::volume);
    }

    void Awake() override;
    void Update() override;

    bool isPlaying() const { return isPlaying_; }

private:
    bool isPlaying_ = false;
    float time = 1;  // seconds until the next groan
};
