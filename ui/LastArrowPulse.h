#pragma once
// The arrow counter beats while the last arrow's wait runs, so the player
// sees the game is waiting to decide the level rather than stuck. Still
// (at rest size) when motion cues are off.
#include "platform/core/Core.h"

class LastArrowPulse : public core::Component {
public:
    float amount = 0.12f;  // the swell, times the rest size
    float rate = 3;        // beats a second

    static void Reflect(core::ClassBuilder<LastArrowPulse>& c) {
        c.Field("amount", &LastArrowPulse::amount).Field("rate", &LastArrowPulse::rate);
    }

    void Awake() override;
    void Update() override;

private:
    core::Vector3 rest_{1, 1, 1};
    float phase_ = 0;
    bool beating_ = false;
};
