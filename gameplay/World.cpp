#include "gameplay/World.h"

#include "gameplay/GamePlayManager.h"
#include "platform/render/Light.h"

void StageWorld::Awake() {
    // A missing world is logged by the asset loader and lights the stage as the default day.
    const World* look = core::Assets::LoadData<World>(world);
    if (!look) return;
    if (render::Light* sun = render::Light::Main()) {
        sun->transform().SetEulerAngles(look->sunRotation);
        sun->color = look->sunColor;
        sun->intensity = look->sunIntensity;
        sun->ambientSky = look->ambientSky;
        sun->ambientGround = look->ambientGround;
        sun->skyZenith = look->skyZenith;
        sun->skyHorizon = look->skyHorizon;
        sun->fogStart = look->fogStart;
        sun->fogEnd = look->fogEnd;
    }
    if (GamePlayManager::me && GamePlayManager::me->worldDisplay)
        GamePlayManager::me->worldDisplay->SetLocalized(look->worldName);
}

ARCHERY_CLASS(World);
ARCHERY_CLASS(StageWorld);
