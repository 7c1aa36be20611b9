#include "platform/render/GraphicsQuality.h"

#include <algorithm>

namespace render {

namespace {
// A frame slower than this at one level steps down to the next: 60 fps
// with room to spare keeps high, below about 40 fps medium is too much.
constexpr double kHighFrameMs = 18;
constexpr double kMediumFrameMs = 26;
}  // namespace

Quality GraphicsQuality::Get() {
    const int stored = stored_.Get();
    return stored >= 1 && stored <= 3 ? static_cast<Quality>(stored) : Quality::High;
}

bool GraphicsQuality::Chosen() {
    const int stored = stored_.Get();
    return stored >= 1 && stored <= 3;
}

void GraphicsQuality::Set(Quality quality) {
    stored_.Set(static_cast<int>(quality));
}

Quality GraphicsQuality::Next(Quality quality) {
    return quality == Quality::Low ? Quality::High
                                   : static_cast<Quality>(static_cast<int>(quality) - 1);
}

QualitySettings GraphicsQuality::SettingsOf(Quality quality) {
    switch (quality) {
        case Quality::Low:
            return {false, 512, false, 0.7f, 0};
        case Quality::Medium:
            // Every pixel: a scene drawn smaller costs a copy to the screen
            // that, measured, outweighs the pixels it saves at this level.
            return {true, 512, true, 1.0f, 0};
        case Quality::High:
            break;
    }
    return {true, 1024, true, 1.0f, 4};
}

Quality GraphicsQuality::ForFrameTime(double meanFrameMs) {
    if (meanFrameMs <= kHighFrameMs) return Quality::High;
    return meanFrameMs <= kMediumFrameMs ? Quality::Medium : Quality::Low;
}

std::string_view GraphicsQuality::Name(Quality quality) {
    switch (quality) {
        case Quality::Low:
            return "LOW";
        case Quality::Medium:
            return "MEDIUM";
        case Quality::High:
            break;
    }
    return "HIGH";
}

}  // namespace render
