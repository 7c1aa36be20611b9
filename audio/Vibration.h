#pragma once
// The system vibrator, reached through the engine's bridge to Android
// classes. The activity and its vibrator service are looked up at the first
// use and kept.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/AndroidBridge.h"

class Vibration {
public:
    static inline std::shared_ptr<device::AndroidClass> playerClass;
    static inline std::shared_ptr<device::AndroidObject> currentActivity;
    static inline std::shared_ptr<device::AndroidObject> vibrator;

    static void Create(int64_t milliseconds);
    // Milliseconds off, on, off, ...; repeat: the index to start over from, -1 for once.
    static void Create(const std::vector<int64_t>& pattern, int32_t repeat);
    static void Cancel();
    // The service is not asked: every phone the game targets has one.
    static bool HasVibrator() { return true; }

private:
    static void Init();
    // A new engine run is a new start of the application.
    static const bool runStaticsReset_;
};
