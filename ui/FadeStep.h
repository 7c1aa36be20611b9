#pragma once
// The frame arithmetic both fading components share: the opacity rises to
// `max` at `fadesPerSecond` full fades per second and, with `tougle`, holds
// for `wait` seconds at max and then falls back to transparent.
#include "platform/core/Core.h"

struct FadeStep {
    int direction = 1;      // 1 rising, -1 falling
    float currentWait = 0;  // what is left of the hold at max

    void Restart() {
        direction = 1;
        currentWait = 0;
    }
    // The opacity after `dt` seconds from `alpha`.
    float Advance(float alpha, float dt, float max, float fadesPerSecond, bool tougle, float wait);
};
