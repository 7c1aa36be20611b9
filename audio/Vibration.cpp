/*
 * Reaches the vibrator through three dependent look-ups (class, activity, service), each made only
 * if the one before gave a result. Create and Cancel run Init first and do nothing when no
 * vibrator was found.
 */
#include "audio/Vibration.h"

#include <string>

#include "platform/core/Engine.h"

const bool Vibration::runStaticsReset_ = core::OnRunStart([] {
    playerClass.reset();
    currentActivity.reset();
    vibrator.reset();
});

void Vibration::Init() {
    // The class alone marks the look-up as done: once it is found, the activity and the service
    // are not asked for again until the run-start hook clears the handles.
    if (playerClass) return;
    playerClass = device::AndroidBridge::Current().FindClass(device::AndroidBridge::kPlayerClass);
    if (playerClass) currentActivity = playerClass->GetStatic("currentActivity");
    if (currentActivity)
        vibrator = currentActivity->CallObject("getSystemService", {std::string("vibrator")});
}

void Vibration::Create(int64_t milliseconds) {
    Init();
    if (vibrator) vibrator->Call("vibrate", {milliseconds});
}

void Vibration::Create(const std::vector<int64_t>& pattern, int32_t repeat) {
    Init();
    if (vibrator) vibrator->Call("vibrate", {pattern, repeat});
}

void Vibration::Cancel() {
    Init();
    if (vibrator) vibrator->Call("cancel", {});
}
