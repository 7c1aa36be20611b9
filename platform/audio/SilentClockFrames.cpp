#include "platform/audio/AudioDevice.h"

namespace audio {

// A page cannot start a thread: each frame mixes the time since the last.
void AudioDevice::StartSilentClock() {}
void AudioDevice::StopSilentClock() {}

void AudioDevice::EndFrame() {
    if (device_ == 0) MixSilenceDue(std::chrono::steady_clock::now());
}

}  // namespace audio
