/*
 * Converts the slider position to a factor on a geometric scale, so equal steps multiply it
 * equally: 0.25 gives about 0.71.
 */
#include "audio/AimSensitivity.h"

#include <algorithm>
#include <cmath>

ARCHERY_CLASS(AimSensitivity);

float AimSensitivity::Factor() {
    const float position = Value;
    if (std::isnan(position)) return 1;
    // 0 -> kMinFactor, 0.5 -> 1 (their geometric middle), 1 -> kMaxFactor.
    return kMinFactor * std::pow(kMaxFactor / kMinFactor, std::clamp(position, 0.0f, 1.0f));
}
