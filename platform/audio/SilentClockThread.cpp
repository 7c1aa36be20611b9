/*
 * Runs MixSilenceDue on a thread of its own, sleeping until silentNext_ between calls, until
 * StopSilentClock sets the flag and joins.
 */
#include "platform/audio/AudioDevice.h"

namespace audio {

void AudioDevice::StartSilentClock() {
    silentClock_ = std::thread([this] {
        std::unique_lock lock(clockLock_);
        while (!clockStopping_) {
            MixSilenceDue(std::chrono::steady_clock::now());
            clockWake_.wait_until(lock, silentNext_, [this] { return clockStopping_; });
        }
    });
}

void AudioDevice::StopSilentClock() {
    if (!silentClock_.joinable()) return;
    {
        // Set under the lock, or the wake could fall between the thread's check and its wait.
        std::lock_guard lock(clockLock_);
        clockStopping_ = true;
    }
    clockWake_.notify_all();
    silentClock_.join();
}

// The thread keeps the time.
void AudioDevice::EndFrame() {}

}  // namespace audio
