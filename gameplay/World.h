#pragma once
// A world is the look a stretch of levels shares: its sky and haze, its sun,
// and its name on the home screen. One data asset per world under "Worlds/";
// a stage names its world through a StageWorld on its root, and the ground,
// path and scenery pieces of that world are built into the stage itself.
#include <string>

#include "platform/core/Core.h"

class World {
public:
    std::string
        worldName;  // the string table's key of the name the home screen's level panel shows
    core::Color skyZenith{0.36f, 0.58f, 0.86f, 1};
    core::Color skyHorizon{0.82f, 0.89f, 0.95f, 1};  // the haze takes this colour
    float fogStart = 70, fogEnd = 260;
    core::Vector3 sunRotation{50, 150, 0};  // Euler degrees of the sun's light
    core::Color sunColor{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 1;
    core::Color ambientSky{0.55f, 0.62f, 0.75f, 1};
    core::Color ambientGround{0.32f, 0.28f, 0.24f, 1};

    static void Reflect(core::ClassBuilder<World>& c) {
        c.Field("worldName", &World::worldName)
            .Field("skyZenith", &World::skyZenith)
            .Field("skyHorizon", &World::skyHorizon)
            .Field("fogStart", &World::fogStart)
            .Field("fogEnd", &World::fogEnd)
            .Field("sunRotation", &World::sunRotation)
            .Field("sunColor", &World::sunColor)
            .Field("sunIntensity", &World::sunIntensity)
            .Field("ambientSky", &World::ambientSky)
            .Field("ambientGround", &World::ambientGround);
    }
};

// On a stage's root: at creation it lights the play scene as its world and
// writes the world's name on the home screen.
class StageWorld : public core::Component {
public:
    std::string world;  // asset path of the World, "Worlds/Meadow"

    static void Reflect(core::ClassBuilder<StageWorld>& c) { c.Field("world", &StageWorld::world); }

    void Awake() override;
};
