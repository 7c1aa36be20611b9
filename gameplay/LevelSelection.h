#pragma once
// The player's progress, in statics backed by the preferences, so it outlives
// scene reloads and restarts. No instance of the component does anything.
#include "platform/core/Core.h"

class LevelSelection : public core::Component {
    struct Completed;

public:
    // Levels completed; the next level to play is this plus 1. Raising it
    // raises the best level reached with it; lowering it leaves that alone.
    using CompletedLevelsProperty = core::StaticProperty<int, Completed>;
    static CompletedLevelsProperty CompletedLevels;

    // The level whose key was last collected.
    static inline core::Persisted<int> PlayedLevels{"PlayedLevels", 0};
    // The best level reached (completed plus 1), submitted to the leaderboard.
    static inline core::Persisted<int> MaxLevels{"MaxLevels", 1};
    // The level being played, counted from 1; set at every "GamePlay" creation.
    static inline int CurrentLevel = 1;

private:
    struct Completed {
        static int Get() { return _completedLevels.Get(); }
        static void Set(int value);
    };
    static inline core::Persisted<int> _completedLevels{"CompletedLevels", 0};
};
