#pragma once
// A sound source on a scene object: one clip that can loop (music, a hum, a
// groan) and any number of overlapping one-shots. It plays on its own when it
// becomes active if playOnAwake is set, and stops when it goes inactive.
// Play never waits for a decode: a clip still decoding (the music, as the
// game starts) starts once it is ready, fading in, and counts as playing
// meanwhile.
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSourceHandle.h"
#include "platform/core/Component.h"

namespace audio {

class AudioSource : public core::Component {
public:
    // Read at the next Play.
    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = true;

    // From the start of clip, also when already playing.
    void Play();
    void Stop();
    // Plays once at volume() × volumeScale, over whatever else this source plays.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    bool isPlaying() const { return waitingForClip_ || handle_.IsPlaying(); }

    float volume() const { return volume_; }
    // Clamped to 0..1; applies at once, also to the clip that is playing.
    void SetVolume(float volume);

    static void Reflect(core::ClassBuilder<AudioSource>& c);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void StartClip(bool fadeIn);

    float volume_ = 1;
    bool waitingForClip_ = false;
    AudioSourceHandle handle_;
};

}  // namespace audio
