#pragma once
// The sound output: opens SDL audio and feeds it from a Mixer on SDL's audio
// thread.
//
// Opening never fails and never waits for hardware. When no output opens, or
// when silence is asked for (headless runs, tests), the mixer runs on a clock
// of its own at the pace of real time: clips still end, sources still report
// whether they play, and nothing is heard. The clock is a thread on a desktop
// (SilentClockThread.cpp) and the frames in a page, which has no threads
// (SilentClockFrames.cpp).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSourceHandle.h"
#include "platform/audio/Mixer.h"

namespace audio {

enum class AudioOutput { Speakers, Silent };

class AudioDevice {
public:
    static constexpr int kPreferredRate = 48000;
    static constexpr int kBufferFrames = 1024;  // about 21 ms at 48 kHz
    // DriverName() while the mixer runs silently on its own clock.
    static constexpr const char* kSilentDriver = "silent";

    explicit AudioDevice(AudioOutput output = AudioOutput::Speakers);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // SDL's driver ("pulseaudio", "alsa", "dummy", ...), or kSilentDriver.
    const std::string& DriverName() const { return driverName_; }
    // Why the speakers are not in use, for the log; empty when they are or
    // when silence was asked for.
    const std::string& FallbackReason() const { return fallbackReason_; }
    int SampleRate() const { return mixer_->SampleRate(); }

    // Loads a WAV file at this output's rate.
    [[nodiscard]] AudioClipResult LoadClip(const std::string& path) const;
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume);
    AudioSourceHandle CreateSource();

    // Once a frame: where the frames are the silent clock, mixes the time since the last.
    void EndFrame();

private:
    bool OpenSpeakers();
    void StartSilentClock();
    void StopSilentClock();
    // Mixes every buffer due by `now`; after the process was suspended it
    // carries on from now instead of mixing the missed time in a burst.
    void MixSilenceDue(std::chrono::steady_clock::time_point now);

    std::shared_ptr<Mixer> mixer_;
    std::string driverName_;
    std::string fallbackReason_;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 while silent
    bool audioSubsystemStarted_ = false;

    std::vector<float> silentBuffer_;
    std::chrono::steady_clock::time_point silentNext_;  // when the next buffer is due

    std::mutex clockLock_;
    std::condition_variable clockWake_;
    bool clockStopping_ = false;  // guarded by clockLock_
    std::thread silentClock_;
};

}  // namespace audio
