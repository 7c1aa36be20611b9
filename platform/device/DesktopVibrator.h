#pragma once
// Vibration on a desktop machine: the rumble of the first haptic device that
// has one (a game pad), through SDL.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/device/Vibrator.h"

struct _SDL_Haptic;

namespace device {

class DesktopVibrator : public Vibrator {
public:
    DesktopVibrator();
    ~DesktopVibrator() override;
    DesktopVibrator(const DesktopVibrator&) = delete;
    DesktopVibrator& operator=(const DesktopVibrator&) = delete;

    void Vibrate(int64_t milliseconds) override;
    void Vibrate(std::vector<int64_t> pattern, int32_t repeat) override;
    void Cancel() override;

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
