#pragma once
// The device's vibration motor, as Android's vibrator service drives it. One
// backend per platform: a game pad's rumble through SDL on a desktop
// (DesktopVibrator), the browser's vibrate call in the web page
// (WebVibrator.cpp). Every request is also logged, so a machine without a
// motor still shows what a phone would have done.
#include <cstdint>
#include <memory>
#include <vector>

namespace device {

class Vibrator {
public:
    static std::unique_ptr<Vibrator> Create();
    virtual ~Vibrator() = default;

    virtual void Vibrate(int64_t milliseconds) = 0;
    // Android's pattern: milliseconds off, on, off, on, ...; `repeat` is the
    // index to start over from, -1 for once. A new request replaces it.
    virtual void Vibrate(std::vector<int64_t> pattern, int32_t repeat) = 0;
    virtual void Cancel() = 0;
};

}  // namespace device
