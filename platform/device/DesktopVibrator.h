#pragma once
// Vibration on a desktop machine: the rumble of the first haptic device that
// has one (a game pad), through SDL. Every request is also logged, so a run
// without such a device still shows what the phone would have done.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct _SDL_Haptic;

namespace device {

class DesktopVibrator {
public:
    DesktopVibrator();
    ~DesktopVibrator();
    DesktopVibrator(const DesktopVibrator&) = delete;
    DesktopVibrator& operator=(const DesktopVibrator&) = delete;

    void Vibrate(int64_t milliseconds);
    // Android's pattern: milliseconds off, on, off, on, ...; `repeat` is the
    // index to start over from, -1 for once. A new request replaces it.
    void Vibrate(std::vector<int64_t> pattern, int32_t repeat);
    void Cancel();

    bool hasRumble() const { return haptic_ != nullptr; }

private:
    void StopPattern();
    void RunPattern(std::stop_token stop, std::vector<int64_t> pattern, int32_t repeat);

    _SDL_Haptic* haptic_ = nullptr;
    bool subsystemStarted_ = false;
    std::mutex wakeLock_;
    std::condition_variable_any wake_;
    std::jthread pattern_;  // last member: stops before the device closes
};

}  // namespace device
