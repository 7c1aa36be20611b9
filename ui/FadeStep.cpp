/*
 * Advances an opacity by one frame, keeping only the direction and the remaining hold between
 * calls; the caller stores the opacity.
 */
#include "ui/FadeStep.h"

#include <algorithm>

float FadeStep::Advance(float alpha, float dt, float max, float fadesPerSecond, bool tougle,
                        float wait) {
    if (tougle && currentWait > 0) {
        currentWait -= dt;
        // The fall begins on the next call, as this one still returns the held opacity.
        if (currentWait <= 0) direction = -1;
        return alpha;
    }
    // Scaling by max keeps the duration fixed: max 0.5 at 2 fades per second and dt 0.05 steps
    // 0.05, so 10 frames take 0.5 s.
    const float step = dt * fadesPerSecond * max;
    if (direction < 1) return alpha <= 0 ? alpha : std::max(alpha - step, 0.0f);
    if (alpha >= max) return alpha;
    alpha = std::min(alpha + step, max);
    // Exact equality is reliable because std::min returns max itself on arrival.
    if (tougle && alpha == max) {
        if (wait > 0)
            currentWait = wait;
        else
            direction = -1;
    }
    return alpha;
}
