#include "economy/PersistedCount.h"

namespace {
constexpr float kRecentWindow = 3.0f;
}  // namespace

PersistedCount::PersistedCount(const char* key, int defaultValue, core::ChangeEvent& onChange)
    : _value(key, defaultValue), onChange(onChange) {
    // A new engine run is a new start of the application.
    core::OnRunStart([this] {
        oldTime = -1;
        oldValue = 0;
    });
}

void PersistedCount::Set(int value) {
    oldValue = _value.Get();
    oldTime = core::Time::unscaledTime;
    _value = value;
    onChange.Invoke();
}

bool PersistedCount::ChangedRecently() const {
    return oldTime >= 0 && core::Time::unscaledTime - oldTime <= kRecentWindow;
}
