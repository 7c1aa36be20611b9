/*
 * Plays single pulses and timed patterns on a rumble device opened through SDL, and logs each
 * request whether or not there is one. A pulse is handed to SDL in one call, while a pattern runs
 * on its own thread that sleeps between rumble calls. Both Vibrate calls, Cancel and the
 * destructor first stop and join that thread, so two patterns never overlap and the device stays
 * open while one plays.
 */
#include "platform/device/DesktopVibrator.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <sstream>

#include "platform/core/Log.h"

namespace device {
namespace {
constexpr float kStrength = 0.75f;

// SDL reads SDL_HAPTIC_INFINITY as "until stopped", so the clamp ends one below it: -5 becomes 0,
// and 5,000,000,000 becomes 4,294,967,294.
Uint32 Duration(int64_t milliseconds) {
    return static_cast<Uint32>(std::clamp<int64_t>(milliseconds, 0, SDL_HAPTIC_INFINITY - 1));
}
}  // namespace

std::unique_ptr<Vibrator> Vibrator::Create() {
    return std::make_unique<DesktopVibrator>();
}

DesktopVibrator::DesktopVibrator() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        core::LogInfo("vibration: no haptics (", SDL_GetError(), "); requests are only logged");
        return;
    }
    subsystemStarted_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            haptic_ = haptic;
            core::LogInfo("vibration: rumble on '", SDL_HapticName(i), "'");
        } else {
            SDL_HapticClose(haptic);
        }
    }
    if (!haptic_)
        core::LogInfo("vibration: no haptic device with rumble; requests are only logged");
}

DesktopVibrator::~DesktopVibrator() {
    StopPattern();
    if (haptic_) SDL_HapticClose(haptic_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void DesktopVibrator::Vibrate(int64_t milliseconds) {
    // A stopping pattern ends with SDL_HapticRumbleStop; joining it first keeps that stop from
    // cutting off the new pulse.
    StopPattern();
    core::LogInfo("vibrate ", milliseconds, " ms");
    if (haptic_) SDL_HapticRumblePlay(haptic_, kStrength, Duration(milliseconds));
}

void DesktopVibrator::Vibrate(std::vector<int64_t> pattern, int32_t repeat) {
    StopPattern();
    std::ostringstream text;
    for (size_t i = 0; i < pattern.size(); ++i) text << (i ? ", " : "") << pattern[i];
    core::LogInfo("vibrate pattern [", text.str(), "] ms, repeat from ", repeat);
    if (repeat >= static_cast<int32_t>(pattern.size())) {
        core::LogWarning("vibration: repeat index ", repeat,
                         " is past the pattern's end; playing it once");
        // An empty pattern with repeat 0 lands here too, so the sum below starts inside the
        // pattern.
        repeat = -1;
    }
    // A repeating part of no length would spin without ever vibrating.
    if (repeat >= 0 && std::accumulate(pattern.begin() + repeat, pattern.end(), int64_t{0}) <= 0)
        repeat = -1;
    if (haptic_ && !pattern.empty())
        pattern_ = std::jthread([this, pattern = std::move(pattern), repeat](std::stop_token stop) {
            RunPattern(stop, pattern, repeat);
        });
}

void DesktopVibrator::Cancel() {
    StopPattern();
    core::LogInfo("vibration cancelled");
    if (haptic_) SDL_HapticRumbleStop(haptic_);
}

void DesktopVibrator::StopPattern() {
    if (!pattern_.joinable()) return;
    pattern_.request_stop();
    wake_.notify_all();
    pattern_.join();
}

// Pattern {100, 200, 50, 400} with repeat 2 pauses 100, rumbles 200, pauses 50, rumbles 400, then
// goes back to index 2 for 50 and 400 until stopped.
void DesktopVibrator::RunPattern(std::stop_token stop, std::vector<int64_t> pattern,
                                 int32_t repeat) {
    std::unique_lock lock(wakeLock_);
    size_t i = 0;
    while (!stop.stop_requested()) {
        if (i == pattern.size()) {
            if (repeat < 0) break;
            i = static_cast<size_t>(repeat);
        }
        const int64_t length = std::max<int64_t>(pattern[i], 0);
        // Even positions are pauses, odd ones vibrate.
        if (i % 2 == 1) SDL_HapticRumblePlay(haptic_, kStrength, Duration(length));
        // SDL_HapticRumblePlay returns at once, so this wait is what gives a pulse its length. The
        // predicate is always false: a stray wake-up goes back to waiting, and just the time-out
        // or a stop request ends it.
        wake_.wait_for(lock, stop, std::chrono::milliseconds(length), [] { return false; });
        ++i;
    }
    // A stop can arrive in the middle of a pulse, which would otherwise run on.
    SDL_HapticRumbleStop(haptic_);
}

}  // namespace device
