#pragma once
// Sums one-shot voices and looping sources into interleaved stereo floats.
//
// The game thread only queues commands; Render, on the audio thread, takes
// the queue with one swap under a lock and then mixes without it, so neither
// thread waits for the other's work. Clips are shared, so a clip dropped by
// the game keeps playing until its voice ends.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio {

class Mixer {
public:
    static constexpr int kChannels = 2;
    // One-shots beyond this take the place of the oldest one still sounding.
    static constexpr int kMaxOneShots = 32;
    static constexpr int kMaxSources = 64;
    // Time a source's volume takes to travel from 0 to 1 (or back): short
    // enough to feel immediate, long enough not to click.
    static constexpr double kRampSeconds = 0.01;

    explicit Mixer(int sampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int SampleRate() const { return sampleRate_; }

    // Game thread. Plays the clip once at a fixed volume (clamped to 0..1);
    // one-shots overlap and nothing is queued behind another. A null clip is
    // ignored. The clip must be at the mixer's rate.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume);

    // Audio thread, or a test: overwrites out (kChannels floats per frame)
    // with the next frames of the mix, after applying every command queued
    // before the call. Samples are limited to -1..1.
    void Render(std::span<float> out);

private:
    friend class AudioSourceHandle;

    // The source side, reached through AudioSourceHandle. Play returns the
    // serial that SourceEnded compares against, so a slot's old playback
    // cannot be mistaken for a new one.
    int AcquireSource();  // -1 when every slot is taken
    void ReleaseSource(int slot);
    std::uint32_t PlaySource(int slot, std::shared_ptr<const AudioClip> clip, float volume,
                             bool loop, bool fadeIn);
    void StopSource(int slot);
    void SetSourceVolume(int slot, float volume);
    void SetSourceLoop(int slot, bool loop);
    bool SourceEnded(int slot, std::uint32_t serial) const;

    // A source's command. One-shots go through a ring of their own.
    struct Command {
        enum class Kind : std::uint8_t { Play, Stop, Volume, Loop };
        Kind kind;
        int slot = -1;
        float volume = 0.0f;
        bool loop = false;
        bool fadeIn = false;
        std::uint32_t serial = 0;
        std::shared_ptr<const AudioClip> clip{};
    };

    struct Voice {
        std::shared_ptr<const AudioClip> clip;  // null while the voice is free
        std::size_t frame = 0;
        float gain = 0.0f;
        float targetGain = 0.0f;
        bool loop = false;
        bool fadingOut = false;  // stopped; frees itself once the gain is 0
        std::uint32_t serial = 0;
        std::uint64_t startOrder = 0;
    };

    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volume = 0.0f;
    };

    void Queue(Command command);
    void Apply(Command& command);
    void StartOneShot(OneShot& oneShot);
    // Adds the voice into out; frees the voice when it has ended.
    void MixVoice(Voice& voice, std::span<float> out) const;

    const int sampleRate_;
    const float rampStep_;  // gain change per frame

    std::mutex queueLock_;  // guards the queues and the slot table
    std::vector<Command> queued_;
    // One-shots not yet started, oldest first from waitingStart_. A fixed
    // ring, so playing one never allocates: when more wait than there are
    // voices, the newest takes the oldest's place, as it would in the voices.
    std::array<OneShot, kMaxOneShots> waitingOneShots_{};
    std::size_t waitingStart_ = 0;
    std::size_t waitingCount_ = 0;
    std::array<bool, kMaxSources> slotTaken_{};
    std::array<std::uint32_t, kMaxSources> slotSerial_{};

    // Owned by the rendering thread.
    std::vector<Command> applying_;
    std::array<OneShot, kMaxOneShots> startingOneShots_{};
    std::array<Voice, kMaxOneShots> oneShots_{};
    std::array<Voice, kMaxSources> sources_{};
    std::uint64_t oneShotsStarted_ = 0;

    // Written by the rendering thread when a source's playback ends.
    std::array<std::atomic<std::uint32_t>, kMaxSources> endedSerial_{};
};

}  // namespace audio
