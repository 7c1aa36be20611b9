#pragma once
// How much the renderer draws on this device: shadows, colour effects, edge
// smoothing and the share of the screen's pixels the 3D scene is drawn at.
// The first run in a window picks it once from how long its first frames
// take; the player can change it in the settings, and it is kept in the preferences
// ("GraphicsQuality": 0 not chosen yet, 1 low, 2 medium, 3 high). Until it
// is chosen, and in headless runs that do not choose, frames draw at high.
#include <string_view>

#include "platform/core/Core.h"

namespace render {

enum class Quality { Low = 1, Medium = 2, High = 3 };

struct QualitySettings {
    bool shadows;
    int shadowResolution;  // texels along the shadow map's edge, at most
    bool colorEffects;     // vignette and grade; the arrow camera's blur stays
    float renderScale;
    int msaaSamples;  // edge smoothing, 0 for none
};

class GraphicsQuality {
public:
    static Quality Get();
    static bool Chosen();
    static void Set(Quality quality);
    // The next one down, and from low back to high: what the settings button does.
    static Quality Next(Quality quality);
    static QualitySettings SettingsOf(Quality quality);
    // From the mean time of a frame in the first seconds of play.
    static Quality ForFrameTime(double meanFrameMs);
    static std::string_view Name(Quality quality);  // "HIGH", "MEDIUM", "LOW"

private:
    static inline core::Persisted<int> stored_{"GraphicsQuality", 0};
};

}  // namespace render
