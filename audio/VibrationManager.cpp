/*
 * Lets a vibration through only if the stored setting is on and the last one started long enough
 * ago, and flips that setting for the switch. A dropped request leaves `time` alone, so it does
 * not hold back the next.
 */
#include "audio/VibrationManager.h"

#include "audio/Vibration.h"

namespace {
constexpr float kMinInterval = 0.4f;  // seconds between the starts of two vibrations
}  // namespace

ARCHERY_CLASS(VibrationManager);

VibrationManager::ValueProperty VibrationManager::Value;

const bool VibrationManager::runStaticsReset_ = core::OnRunStart([] { time = 0; });

void VibrationManager::Reflect(core::ClassBuilder<VibrationManager>& c) {
    c.Base<ui::KnobSwitch>().Method("Switch", &VibrationManager::Switch);
}

void VibrationManager::Request(int64_t milliseconds) {
    if (!Value) return;
    // With `time` at 10.0, a request at 10.3 is dropped and one at 10.5 vibrates.
    if (core::Time::unscaledTime < time + kMinInterval) return;
    time = core::Time::unscaledTime;
    Vibration::Create(milliseconds);
}

void VibrationManager::Switch() {
    Value = !Value;
    SwingTo(Value);
}
