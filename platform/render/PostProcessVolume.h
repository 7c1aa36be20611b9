#pragma once
// A post-processing volume whose profile is an ordered list of effects, each
// with an on/off switch; code switches them by index (the arrow camera's look).
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Registered.h"

namespace render {

struct PostEffectSettings {
    std::string type = "Vignette";  // "Vignette", "ColorGrade" or "RadialBlur"
    bool active = true;
    float intensity = 0.35f;   // vignette darkening; radial blur strength
    float smoothness = 0.45f;  // vignette falloff
    float saturation = 1.0f;   // colour grade
    float contrast = 1.0f;
    float brightness = 1.0f;
    core::Color tint{1, 1, 1, 1};
    core::Vector2 center{0.5f, 0.5f};

    static void Reflect(core::ClassBuilder<PostEffectSettings>& c) {
        c.Field("type", &PostEffectSettings::type)
            .Field("active", &PostEffectSettings::active)
            .Field("intensity", &PostEffectSettings::intensity)
            .Field("smoothness", &PostEffectSettings::smoothness)
            .Field("saturation", &PostEffectSettings::saturation)
            .Field("contrast", &PostEffectSettings::contrast)
            .Field("brightness", &PostEffectSettings::brightness)
            .Field("tint", &PostEffectSettings::tint)
            .Field("center", &PostEffectSettings::center);
    }
};

class PostProcessVolume : public Registered<PostProcessVolume> {
public:
    std::vector<PostEffectSettings> profile;

    static void Reflect(core::ClassBuilder<PostProcessVolume>& c) {
        c.Field("profile", &PostProcessVolume::profile);
    }
    static PostProcessVolume* Active();
};

}  // namespace render
