// Vibration in the web page: navigator.vibrate, which phones' browsers have
// (Android's) and others lack; patterns are played by the browser itself.
#include <emscripten.h>

#include <algorithm>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/device/Vibrator.h"

namespace {

// The browser takes on, off, on, ... where Android starts with a pause, so a
// pattern is sent with a leading 0 ms of vibration. False where there is no vibrate.
// clang-format off: script, not C++
EM_JS(int, archery_vibrate, (const double* lengths, int count), {
    if (typeof navigator != "object" || !navigator.vibrate) return 0;
    var pattern = [];
    for (var i = 0; i < count; ++i) pattern.push(HEAPF64[(lengths >> 3) + i]);
    return navigator.vibrate(pattern) ? 1 : 0;
});
// clang-format on

class WebVibrator : public device::Vibrator {
public:
    void Vibrate(int64_t milliseconds) override {
        core::LogInfo("vibrate ", milliseconds, " ms");
        Send({0, double(std::max<int64_t>(milliseconds, 0))});
    }

    void Vibrate(std::vector<int64_t> pattern, int32_t repeat) override {
        std::ostringstream text;
        for (size_t i = 0; i < pattern.size(); ++i) text << (i ? ", " : "") << pattern[i];
        core::LogInfo("vibrate pattern [", text.str(), "] ms, repeat from ", repeat);
        // The browser plays a pattern once; a repeating one is played through once.
        if (repeat >= 0) core::LogInfo("vibration: the browser plays the pattern once");
        std::vector<double> lengths{0};
        for (int64_t length : pattern) lengths.push_back(double(std::max<int64_t>(length, 0)));
        Send(lengths);
    }

    void Cancel() override {
        core::LogInfo("vibration cancelled");
        Send({});
    }

private:
    static void Send(const std::vector<double>& lengths) {
        if (!archery_vibrate(lengths.data(), int(lengths.size())))
            core::LogInfo("vibration: this browser cannot vibrate");
    }
};

}  // namespace

std::unique_ptr<device::Vibrator> device::Vibrator::Create() {
    return std::make_unique<WebVibrator>();
}
