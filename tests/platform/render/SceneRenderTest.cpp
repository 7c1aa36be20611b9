/*
 * Runs small scenes in a headless game and checks the camera's coordinate conversions, a rendered
 * screenshot and the life of a particle burst. The camera tests share one scene text, which each
 * writes as an asset before starting the game and loading it. The screenshot test goes all the way
 * to a PNG on disk and back, and is skipped where no renderer can be made.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessGame.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/backend/Image.h"

using namespace core;
using headless::HeadlessGame;

namespace {
// The camera stands 5 units in front of the red object. Both objects are unlit, so their pixel
// colours do not depend on any light, and the second has its own layer so that a mask can leave it
// out.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -5],
   "components": [{"type": "Camera", "fieldOfView": 60, "clearFlags": 1, "backgroundColor": "#000000"}]},
  {"name": "Red", "position": [0, 0, 0], "components": [{"type": "MeshRenderer", "material": {"color": "#ff0000", "unlit": true}}]},
  {"name": "Hidden", "layer": "Scope", "position": [2, 0, 0],
   "components": [{"type": "MeshRenderer", "material": {"color": "#00ff00", "unlit": true}}]}
]})";
}  // namespace

TEST(SceneCamera, WorldToScreenAndBackThroughTheConvention) {
    HeadlessGame game;
    game.WriteAsset("Scenes/Test", kScene);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.LoadScene("Test"));
    render::Camera* camera = render::Camera::main();
    ASSERT_NE(camera, nullptr);
    Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, Screen::width / 2.0f, 0.5f);
    EXPECT_NEAR(centre.y, Screen::height / 2.0f, 0.5f);
    EXPECT_NEAR(centre.z, 5, 1e-3f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, centre.x);  // +x is right
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, centre.y);  // +y is up
    auto ray = camera->ScreenPointToRay({Screen::width / 2.0f, Screen::height / 2.0f});
    EXPECT_NEAR(ray.direction.z, 1, 1e-4f);
    // The scene names no culling layers, and the mask then covers everything.
    EXPECT_EQ(camera->cullingMask(), Layers::kEverything);
    camera->cullingLayers = {"Default"};
    EXPECT_EQ(camera->cullingMask(), Layers::GetMask({"Default"}));
}

TEST(SceneRender, AScreenshotShowsWhatTheCameraSeesThroughItsMask) {
    auto shot = HeadlessGame::MakeTempDir("archery-shot") / "shot.png";
    EngineOptions options;
    options.screenshotFile = shot.string();
    options.screenshotFrame = 2;
    options.width = 320;
    options.height = 240;
    HeadlessGame game({}, options);
    game.WriteAsset("Scenes/Test", kScene);
    ASSERT_TRUE(game.Start());
    // Can only be asked after Start, and the scene is not loaded if there is nothing to draw with.
    if (!render::RenderSystem::Current()) GTEST_SKIP() << "no GL context on this machine";
    ASSERT_TRUE(game.LoadScene("Test"));
    // Must be set before the frames run, because the screenshot is taken during them.
    render::Camera::main()->cullingLayers = {"Default"};
    game.Frames(2);
    std::string error;
    auto image = render::Image::LoadPng(shot.string(), error);
    ASSERT_TRUE(image) << error;
    const uint8_t* middle = image->Pixel(160, 120);
    EXPECT_GT(middle[0], 200);
    EXPECT_LT(middle[1], 40);
    // The green cube sits on a layer the camera does not draw.
    Vector3 green = render::Camera::main()->WorldToScreenPoint({2, 0, 0});
    // Screen y counts up from the bottom but image rows count down from the top, hence 240 - y.
    const uint8_t* right = image->Pixel(static_cast<int>(green.x), 240 - static_cast<int>(green.y));
    EXPECT_LT(right[1], 40);
    EXPECT_GT(render::RenderSystem::Current()->lastStats().drawCalls, 0);
    std::filesystem::remove_all(shot.parent_path());
}

TEST(SceneParticles, BurstsLiveForTheirLifetimeOnTheirClock) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    GameObject* o = GameObject::Create("sparks");
    auto* ps = o->AddComponent<render::ParticleSystem>();
    // Twenty particles at time 0. The equal lifetime bounds below make them all expire together.
    ps->bursts = {{0, 20}};
    ps->startLifetime = {0.5f, 0.5f};
    ps->duration = 0.2f;
    ps->useUnscaledTime = true;
    ps->Play();
    Time::timeScale = 0;  // an unscaled system plays on while the world is frozen
    game.Frames(1, 0.1f);
    EXPECT_EQ(ps->particleCount(), 20);
    // Six frames of 0.1 make 0.6 seconds, past both the 0.5 lifetime and the 0.2 duration, so
    // nothing is left and nothing more is emitted.
    game.Frames(5, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}
