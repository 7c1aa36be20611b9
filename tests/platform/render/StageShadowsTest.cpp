// The shadow maps of a shipped stage in play, drawn at each quality: its
// characters move every frame, its walls and props stay put.
#include <gtest/gtest.h>

#include <filesystem>

#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/backend/RenderDevice.h"

namespace {

constexpr int kLevel = 36;  // the stage with the most triangles in play

// Brings a headless game to the chosen stage at one graphics quality. The constructor does all the
// work and gives up quietly at the first failed step, so callers must check ready() before
// trusting the frames.
class StageInPlay {
public:
    explicit StageInPlay(render::Quality quality)
        : shotDir_(headless::HeadlessGame::MakeTempDir("archery-stage-shadows")),
          game_(headless::GameAssets(), Options(shotDir_)) {
        core::Log::SetLevel(core::LogLevel::Error);
        if (!game_.Start()) return;
        std::string error;
        // Set before the scene is loaded. With 35 levels completed, Play is expected to open stage
        // 36, which the last line of the constructor verifies.
        for (const std::string& pref :
             {std::string("Rated=1"), "CompletedLevels=" + std::to_string(kLevel - 1),
              "GraphicsQuality=" + std::to_string(int(quality))})
            core::PreferencesStore::SetFromText(pref, error);
        core::PersistedBase::ForgetAll();
        if (!game_.LoadScene("GamePlay")) return;
        game_.Frames(3);
        if (!GamePlayManager::me) return;
        GamePlayManager::me->CallMethod("CloseDailyReward");
        GamePlayManager::me->CallMethod("Play");
        game_.Frames(30);
        ready_ = LevelSelection::CurrentLevel == kLevel;
    }
    ~StageInPlay() { std::filesystem::remove_all(shotDir_); }

    bool ready() const { return ready_; }
    // A headless game draws only the frames it keeps a picture of.
    void DrawnFrames(int count) {
        // Each frame needs its own request. They share one file name, since only the drawing
        // matters and not the picture.
        for (int i = 0; i < count; ++i) {
            render::RenderSystem::RequestScreenshot((shotDir_ / "frame.png").string());
            game_.Frames(1);
        }
    }

private:
    // Static because it runs while the members are still being built, so it may use only its
    // argument.
    static core::EngineOptions Options(const std::filesystem::path& shotDir) {
        core::EngineOptions options;
        options.width = 270;
        options.height = 480;
        options.seeded = true;
        options.screenshotFile = (shotDir / "start.png").string();  // draws, in a window
        options.screenshotFrame = 1;
        return options;
    }

    // Must stay declared before game_: members are initialised in this order, and the game's
    // options are made from this path.
    std::filesystem::path shotDir_;
    headless::HeadlessGame game_;
    bool ready_ = false;
};

// Counts the items a full redraw of the shadow map would include. Alpha-blended items are left out
// even when flagged as casters.
int ShadowCasters(const render::FrameDesc& frame) {
    int casters = 0;
    for (const render::DrawItem& item : frame.items)
        casters += item.castsShadow && !item.material.alphaBlended;
    return casters;
}

TEST(StageShadows, OnlyTheMoversAreRedrawnAndThePictureIsTheOneAFreshMapGives) {
    for (render::Quality quality :
         {render::Quality::Low, render::Quality::Medium, render::Quality::High}) {
        const std::string name(render::GraphicsQuality::Name(quality));
        StageInPlay stage(quality);
        render::RenderSystem* renderer = render::RenderSystem::Current();
        if (!renderer) GTEST_SKIP() << "no GL context on this machine";
        ASSERT_TRUE(stage.ready()) << name;
        stage.DrawnFrames(2);
        // A copy, because the next drawn frame replaces what the renderer holds.
        const render::FrameDesc before = renderer->lastFrame();
        stage.DrawnFrames(1);
        const render::FrameDesc& frame = renderer->lastFrame();
        int moved = 0;
        // Items are matched by their index in the two frames, and the loop stops at the end of the
        // shorter list.
        for (size_t i = 0; i < frame.items.size() && i < before.items.size(); ++i)
            moved += frame.items[i].castsShadow && frame.items[i].model != before.items[i].model;
        // Read before the direct Render calls below, which change the device's own statistics.
        const int redrawn = renderer->lastStats().shadowCasters;
        if (quality == render::Quality::Low) {
            EXPECT_FALSE(frame.light.shadows) << name;
            EXPECT_EQ(redrawn, 0) << name;
            continue;
        }
        ASSERT_TRUE(frame.light.shadows) << name;
        EXPECT_GT(moved, 0) << name << ": the characters move";
        EXPECT_GE(redrawn, moved) << name;
        // Strictly fewer than all casters, which shows that part of the map was kept from earlier
        // frames.
        EXPECT_LT(redrawn, ShadowCasters(frame)) << name << ": the stage stays put";

        render::RenderDevice& device = *renderer->device();
        // Draws the same frame again on the maps already held, to get the picture that the fresh
        // maps are compared with.
        device.Render(frame);
        const render::Image cached = device.ReadPixels();
        // Another view draws every caster again, and so does coming back.
        render::FrameDesc elsewhere = frame;
        // Moving the shadow centre by 3 units makes the held map useless. Only the copy is
        // changed, so the frame can be drawn again as it was.
        elsewhere.light.shadowCenter += glm::vec3(3, 0, 0);
        device.Render(elsewhere);
        device.Render(frame);
        EXPECT_EQ(device.LastFrameStats().shadowCasters, ShadowCasters(frame)) << name;
        // Exact equality, with no tolerance: reusing the map must not alter a single pixel.
        EXPECT_TRUE(device.ReadPixels().Pixels() == cached.Pixels()) << name;
    }
}

}  // namespace
