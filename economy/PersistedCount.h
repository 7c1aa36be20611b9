#pragma once
// A count kept in the preferences (written at once, cached for the process)
// together with what its displays need to animate a change: the value just
// before the last set, when that set happened, and the event every set raises.
#include "platform/core/Core.h"

class PersistedCount {
public:
    // Every set raises `onChange`, which its owner declares where callers reach it.
    PersistedCount(const char* key, int defaultValue, core::ChangeEvent& onChange);
    PersistedCount(const PersistedCount&) = delete;
    PersistedCount& operator=(const PersistedCount&) = delete;

    int Get() const { return _value.Get(); }
    // Stores at once and raises the change, also when the value did not change.
    void Set(int value);

    // A set within the last 3 s of unscaled time: a display created now
    // (a scene entered just after the change) animates it again.
    bool ChangedRecently() const;
    int OldValue() const { return oldValue; }
    core::ChangeEvent& changeEvent() const { return onChange; }

private:
    core::Persisted<int> _value;
    // The last set is remembered for one run of the engine, the value itself for good.
    float oldTime = -1;
    int oldValue = 0;
    core::ChangeEvent& onChange;
};
