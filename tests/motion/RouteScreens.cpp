// The look-at-it sequence of the enemy script: an enemy walking its route
// and turning, next to a zombie that walks to the end of its route and bites.
// Each run renders one frame of the same deterministic play:
//   motion_route_screens OUT.png FRAME
// (30 frames a second; run it for several frames to get the sequence).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "gameplay/GamePlayManager.h"
#include "platform/core/Core.h"

namespace fs = std::filesystem;
using core::Json;

namespace {

// Primitive shapes on the rig's bones, so its pose shows.
Json Limb(const char* mesh, core::Vector3 size, core::Vector3 center, const char* color) {
    return {{"components",
             {{{"type", "MeshRenderer"},
               {"mesh", mesh},
               {"size", {size.x, size.y, size.z}},
               {"center", {center.x, center.y, center.z}},
               {"material", {{"color", color}}}}}}};
}

// Builds the scene node of one character: the humanoid template, with shapes laid over its bones,
// and the enemy script with its references filled in. The name is also the first part of those
// reference paths, so two characters in a scene need different names.
Json Character(const char* name, core::Vector3 at, float yaw, const char* controller,
               const char* color, Json script, bool zombie) {
    const std::string root = name;
    Json overrides = {
        {"mixamorig:Hips", Limb("Box", {0.32f, 0.2f, 0.2f}, {0, 0, 0}, color)},
        {"mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1",
         Limb("Box", {0.36f, 0.45f, 0.22f}, {0, 0.12f, 0}, color)},
        {"mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/mixamorig:Neck/"
         "mixamorig:Head",
         Limb("Sphere", {0.24f, 0.26f, 0.24f}, {0, 0.1f, 0}, "#f1c27d")},
    };
    for (const char* side : {"Left", "Right"}) {
        const std::string s = side;
        const std::string up = "mixamorig:Hips/mixamorig:" + s + "UpLeg";
        // The centre lies half the length below the joint, -0.21 for 0.42, so the capsule hangs
        // from the hip down to the knee instead of being centred on the hip. The lower leg does
        // the same with 0.4 and -0.2.
        overrides[up] = Limb("Capsule", {0.14f, 0.42f, 0.14f}, {0, -0.21f, 0}, "#333a4d");
        overrides[up + "/mixamorig:" + s + "Leg"] =
            Limb("Capsule", {0.12f, 0.4f, 0.12f}, {0, -0.2f, 0}, "#333a4d");
        const std::string arm =
            "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/mixamorig:" + s +
            "Shoulder/mixamorig:" + s + "Arm";
        // Arms stretch sideways along x, to the negative side on the left. With a width of 0.28
        // and a centre at -0.14, the left upper arm reaches from the joint at 0 to -0.28.
        const float x = s == "Left" ? -0.14f : 0.14f;
        overrides[arm] = Limb("Box", {0.28f, 0.1f, 0.1f}, {x, 0, 0}, color);
        overrides[arm + "/mixamorig:" + s + "ForeArm"] =
            Limb("Box", {0.25f, 0.09f, 0.09f}, {x, 0, 0}, "#f1c27d");
    }
    // Keys in overrides start below the character, but the script's references start at the
    // scene's root object, so here the name goes in front.
    const std::string hips = root + "/mixamorig:Hips";
    return {{"name", name},
            {"template", "Animations/Rigs/Humanoid"},
            {"position", {at.x, at.y, at.z}},
            {"rotation", {0, yaw, 0}},
            {"overrides", overrides},
            {"children", {{{"name", "Forward"}, {"position", {0, 1, 0.5}}}}},
            {"components",
             {{{"type", "Animator"}, {"controller", controller}},
              {{"type", "EnemyMovment"},
               {"allAction", script},
               {"isZombie", zombie},
               {"forward", root + "/Forward"},
               {"hip", hips},
               {"feet1", hips + "/mixamorig:LeftUpLeg/mixamorig:LeftLeg/mixamorig:LeftFoot"},
               {"feet2", hips + "/mixamorig:RightUpLeg/mixamorig:RightLeg/mixamorig:RightFoot"},
               {"master", root}}}}};
}

Json Scene() {
    Json patrol = {{{"clip", "Walk"}, {"distance", 2.5}, {"speed", 1.2}},
                   {{"clip", "Right"}, {"turnSpeed", 120}},
                   {{"clip", "Walk"}, {"distance", 1.5}, {"speed", 1.2}},
                   {{"clip", "Turn"}, {"turnSpeed", 150}},
                   {{"clip", "Idle"}, {"duration", 1}, {"IdleIndex", 3}}};
    // Starting at z = -1 and facing along z, a walk of 3 ends at z = 2. That is half a unit short
    // of the Goal's centre at z = 2.5, on the same x, so changing the distance or the start means
    // moving the Goal too.
    Json route = {{{"clip", "Walk"}, {"distance", 3}, {"speed", 1}},
                  {{"clip", "Left"}, {"turnSpeed", 120}}};
    // The camera looks down at 32 degrees from a height of 5.5, so the middle of the picture meets
    // the ground about 8.8 ahead, near z = 2.3, close to the Goal. The characters stand 1.5 to
    // either side of its x.
    return {
        {"objects",
         {{{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"position", {0, 5.5, -6.5}},
           {"rotation", {32, 0, 0}},
           {"components", {{{"type", "Camera"}, {"fieldOfView", 55}}}}},
          {{"name", "Sun"},
           {"rotation", {50, 30, 0}},
           {"components", {{{"type", "Light"}, {"intensity", 1.1}}}}},
          {{"name", "Ground"},
           {"layer", "Ground"},
           {"components",
            {{{"type", "MeshRenderer"},
              {"mesh", "Plane"},
              {"size", {2, 1, 2}},
              {"material", {{"color", "#7fb069"}}}}}}},
          {{"name", "Goal"},
           {"position", {1.5, 0.01, 2.5}},
           {"components",
            {{{"type", "MeshRenderer"},
              {"mesh", "Box"},
              {"size", {0.6, 0.02, 0.6}},
              {"material", {{"color", "#c0392b"}}}}}}},
          Character("Enemy", {-1.5f, 0, -1}, 0, "Animations/Humanoid", "#2f6fb0", patrol, false),
          Character("Zombie", {1.5f, 0, -1}, 0, "Animations/Zombie", "#5c8a3a", route, true)}}};
}

fs::path TempDir() {
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("archery-route-screens-" + std::to_string(rd()));
    fs::create_directories(dir / "Scenes");
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: motion_route_screens OUT.png FRAME\n", stderr);
        return 2;
    }
    // The game's assets with this scene as the only one.
    const fs::path assets = ARCHERY_ASSET_DIR, mirror = TempDir();
    // Links the assets instead of copying them. Scenes is left out because the mirror has a folder
    // of its own by that name, where the demo scene can be written without touching the
    // repository. The link targets are made absolute because a relative one would be resolved from
    // the mirror.
    for (const auto& entry : fs::directory_iterator(assets))
        if (entry.path().filename() != "Scenes")
            fs::create_symlink(fs::absolute(entry.path()), mirror / entry.path().filename());
    // The temporary stream closes at the end of this statement, so the scene is fully written
    // before the engine starts.
    std::ofstream(mirror / "Scenes" / "RouteDemo.json") << Scene().dump(1);

    core::EngineOptions options;
    options.assetDir = mirror;
    options.dataDir = mirror / "data";
    options.scene = "RouteDemo";
    // A fixed step ties the frame number to the play time: frame 90 shows the state after 3 s,
    // however long rendering takes.
    options.fixedDeltaTime = 1.0f / 30;
    options.frames = std::stoi(argv[2]);
    options.screenshotFile = argv[1];
    options.seeded = true;
    int code = 1;
    {
        // The engine lives in this inner scope so that it is gone before the folder holding its
        // assets and data is deleted.
        core::Engine engine(options);
        if (engine.Start()) {
            GamePlayManager::started = true;  // play has begun: the routes run
            code = engine.Run();
        }
    }
    std::error_code ec;
    // remove_all deletes the links themselves and does not follow them, so the real assets stay.
    // With the error code, a failed clean-up neither throws nor changes the exit code.
    fs::remove_all(mirror, ec);
    return code;
}
