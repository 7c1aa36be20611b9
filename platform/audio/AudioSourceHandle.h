#pragma once
// One playing voice the game keeps control of: music, a looping hum, a groan
// that restarts. Owns a source slot of the mixer for its lifetime.
//
// Game thread only. Every operation takes effect within one audio buffer and
// never waits for the audio thread. An empty handle (default-made, moved from,
// or made when the mixer had no slot left) accepts every call and stays silent.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace audio {

class Mixer;

class AudioSourceHandle {
public:
    AudioSourceHandle() = default;
    explicit AudioSourceHandle(std::shared_ptr<Mixer> mixer);
    // The source fades out and its slot is freed.
    ~AudioSourceHandle();
    AudioSourceHandle(AudioSourceHandle&& other) noexcept;
    AudioSourceHandle& operator=(AudioSourceHandle&& other) noexcept;
    AudioSourceHandle(const AudioSourceHandle&) = delete;
    AudioSourceHandle& operator=(const AudioSourceHandle&) = delete;

    bool IsValid() const { return mixer_ != nullptr; }

    // Stops what is playing; the new clip sounds at the next Play.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

    // Takes effect at once, also on the current playback: turning looping off
    // lets the clip play to its end.
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }

    // Clamped to 0..1. Changes glide over a few milliseconds, so a volume
    // slider or a mute never clicks. At 0 the source keeps playing silently.
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    // From the start of the clip, also when already playing. No clip: nothing.
    // Fading in, it rises from silence as a volume change does.
    void Play(bool fadeIn = false);
    // Fades out within a few milliseconds; IsPlaying is false at once.
    void Stop();
    // From Play until Stop, or until a clip that does not loop has ended.
    bool IsPlaying() const;

private:
    void Release();

    std::shared_ptr<Mixer> mixer_;
    int slot_ = -1;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    std::uint32_t playSerial_ = 0;
};

}  // namespace audio
