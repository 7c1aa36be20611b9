/*
 * Registers the light's fields by name and picks the light the scene is drawn with: the one
 * enabled longest ago among those listed, so enabling a second changes nothing until the first is
 * disabled.
 */
#include "platform/render/Light.h"

namespace render {
ARCHERY_CLASS(Light);

void Light::Reflect(core::ClassBuilder<Light>& c) {
    c.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowExtent", &Light::shadowExtent)
        .Field("ambientSky", &Light::ambientSky)
        .Field("ambientGround", &Light::ambientGround)
        .Field("skyZenith", &Light::skyZenith)
        .Field("skyHorizon", &Light::skyHorizon)
        .Field("fogStart", &Light::fogStart)
        .Field("fogEnd", &Light::fogEnd);
}

Light* Light::Main() {
    return All().empty() ? nullptr : All().front();
}

}  // namespace render
