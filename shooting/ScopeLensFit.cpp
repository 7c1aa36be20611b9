/*
 * Scales the scope's lens to the screen's aspect ratio, at the start and again when the screen
 * size changes.
 */
#include "shooting/ScopeLensFit.h"

#include <algorithm>
#include <cmath>

ARCHERY_CLASS(ScopeLensFit);

float ScopeLensFit::ScaleFor(int width, int height) const {
    if (width <= 0 || height <= 0 || lensTangent <= 0) return 1;
    const float halfHeight = std::tan(narrowFieldOfView * 3.14159265f / 360);
    // At 20 degrees, a 1080 x 2340 screen has a half width of 0.1763 * 0.4615 = 0.0814, so the
    // scale becomes 0.95 * 0.0814 / 0.0933 = 0.83.
    const float halfWidth = halfHeight * static_cast<float>(width) / static_cast<float>(height);
    return std::min(1.0f, widthShare * halfWidth / lensTangent);
}

void ScopeLensFit::Update() {
    if (core::Screen::width != fittedWidth_ || core::Screen::height != fittedHeight_) Fit();
}

void ScopeLensFit::Fit() {
    fittedWidth_ = core::Screen::width;
    fittedHeight_ = core::Screen::height;
    const float scale = ScaleFor(fittedWidth_, fittedHeight_);
    transform().SetLocalScale({scale, scale, 1});
}
