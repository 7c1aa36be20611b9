// A steady frame of the shipped game allocates nothing on the heap: idle in
// play and while an arrow flies, headless and drawn in a window. The game's
// own allocations are counted while a frame runs (platform/headless/
// AllocationCount.h); the GL driver's come from its own library.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "audio/Audio.h"
#include "gameplay/Gameplay.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Core.h"
#include "platform/headless/AllocationCount.h"
#include "platform/headless/HeadlessGame.h"
#include "shooting/Shooting.h"

namespace {

class SteadyFrames : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        dataDir_ = headless::HeadlessGame::MakeTempDir("archery-alloc");
        core::EngineOptions options;
        options.headless = GetParam();
        options.dataDir = dataDir_;
        options.assetDir = headless::GameAssets();
        options.seeded = true;
        options.logLevel = "error";
        engine_ = std::make_unique<core::Engine>(options);
        ASSERT_TRUE(engine_->Start());
        core::Log::SetLevel(core::LogLevel::Error);
        std::string error;
        core::PreferencesStore::SetFromText("CompletedLevels=2", error);
        // Chosen already, so the run does not time its first frames and choose one mid-count.
        core::PreferencesStore::SetFromText("GraphicsQuality=3", error);
        core::PersistedBase::ForgetAll();
        ASSERT_TRUE(core::SceneManager::LoadNow("GamePlay"));
        // The music decodes beside the first frames and starts when it lands:
        // once, before the count, not in the middle of it.
        audio::AudioSystem::Current()->FinishPreloads();
        Frames(3);
        ASSERT_TRUE(GamePlayManager::me);
        GamePlayManager::me->CallMethod("Play");
        Frames(60);  // the bow raised, props settled, every first frame behind
    }
    void TearDown() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_->Frame(1.0f / 60);
    }
    long CountedFrames(int count) {
        headless::BeginOwnCodeAllocationCount();
        Frames(count);
        return headless::EndOwnCodeAllocationCount();
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<core::Engine> engine_;
};

TEST_P(SteadyFrames, IdleInPlayAllocateNothing) {
    Frames(30);  // a second pass over what the first frames of play filled
    EXPECT_EQ(CountedFrames(60), 0);
}

TEST_P(SteadyFrames, FramesOfAnArrowFlightAllocateNothing) {
    auto arrows = core::GameObject::FindObjectsOfType<Arrow>(true);
    ASSERT_EQ(arrows.size(), 1u);
    auto enemies = core::GameObject::FindObjectsOfType<EnemyBody>();
    ASSERT_FALSE(enemies.empty());
    Arrow& arrow = *arrows.front();
    // A shot at an enemy flies for a second with the arrow camera; a warm-up
    // flight first, as a player's first shot fills what later ones reuse.
    // The world stands still during a flight, as after a real shot.
    const core::Vector3 from = arrow.transform().position();
    const core::Vector3 above = enemies.front()->transform().position() + core::Vector3(0, 5, 0);
    core::Time::timeScale = 0;
    arrow.Create(from, above, true);
    Frames(90);
    core::Time::timeScale = 0;
    arrow.Create(from, above, true);
    Frames(5);
    ASSERT_GT(arrow.timer, 0.0f);
    EXPECT_EQ(CountedFrames(40), 0);
    EXPECT_GT(arrow.timer, 0.0f);  // still in flight when counting stopped
}

TEST_P(SteadyFrames, ArrowsLandingAndStayingStuckAllocateNothing) {
    StuckArrows* stuck = StuckArrows::me.Get();
    ASSERT_NE(stuck, nullptr);
    core::RaycastHit ground;
    ASSERT_TRUE(core::Physics::Raycast({0.3f, 5, 4}, {0, -1, 0}, ground, 20,
                                       core::Layers::GetMask({"Ground"})));
    // Warm-up: the whole pool shown once, as a level's first shots fill what
    // later ones reuse (the renderer's list of what to draw grows with them).
    for (size_t i = 0; i < stuck->arrows.size() + 3; ++i) {
        stuck->Land(ground);
        Frames(2);
    }
    Frames(60);
    headless::BeginOwnCodeAllocationCount();
    // More landings than the pool holds: the oldest arrows are taken again.
    for (size_t i = 0; i < stuck->arrows.size() + 3; ++i) {
        stuck->Land(ground);
        Frames(2);
    }
    EXPECT_EQ(headless::EndOwnCodeAllocationCount(), 0);
    EXPECT_EQ(stuck->shownCount(), static_cast<int>(stuck->arrows.size()));
}

TEST_P(SteadyFrames, FramesInWhichSoundsStartAllocateNothing) {
    ASSERT_TRUE(AudioManager::me);
    AudioManager& sounds = *AudioManager::me;
    // A bomb chain's burst: more at once than the mixer has voices, and more
    // in all than the sound system keeps of what it played.
    const auto burst = [&] {
        for (int i = 0; i < audio::Mixer::kMaxOneShots + 8; ++i) {
            sounds.Blast();
            sounds.BreakGlass();
            sounds.Wood(0.5f);
        }
        sounds.HeadShot();
        sounds.BodyImpect(0.7f);
    };
    burst();
    Frames(30);
    headless::BeginOwnCodeAllocationCount();
    for (int frame = 0; frame < 30; ++frame) {
        if (frame % 3 == 0) burst();
        Frames(1);
    }
    EXPECT_EQ(headless::EndOwnCodeAllocationCount(), 0);
    const auto& heard = audio::AudioSystem::Current()->recentOneShots();
    ASSERT_EQ(heard.size(), audio::AudioSystem::kRecentOneShots);
    EXPECT_EQ(heard.back().clip, "sounds/Body");
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndWindow, SteadyFrames, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "Window"; });

}  // namespace
