#pragma once
// The scene's directional light, with the sky and ground ambient and fog.
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Registered.h"

namespace render {

class Light : public Registered<Light> {
public:
    core::Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowExtent = 20;  // half the edge of the shadowed cube around the main camera's view
    core::Color ambientSky{0.55f, 0.62f, 0.75f, 1};
    core::Color ambientGround{0.32f, 0.28f, 0.24f, 1};
    core::Color skyZenith{0.36f, 0.58f, 0.86f, 1};
    core::Color skyHorizon{0.82f, 0.89f, 0.95f, 1};
    float fogStart = 0, fogEnd = 0;

    static void Reflect(core::ClassBuilder<Light>& c);
    // The first enabled light, or null.
    static Light* Main();
};

}  // namespace render
