// Loading level after level, and game after game on the same assets (as the
// level checker and the stage benchmarks do), holds no more objects, assets
// or heap at the hundredth time than at the second.
#include <gtest/gtest.h>
#include <malloc.h>

#include "gameplay/Gameplay.h"
#include "platform/audio/AudioSystem.h"
#include "platform/headless/HeadlessGame.h"

namespace {

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

void OpenLevel(headless::HeadlessGame& game, int level) {
    LevelSelection::CompletedLevels = level - 1;
    ASSERT_TRUE(game.LoadScene("GamePlay"));
    game.Frames(3);  // the stage is built behind the home screen
    ASSERT_NE(core::GameObject::Find("Stage" + std::to_string(level)), nullptr);
}

}  // namespace

TEST(RepeatedLoads, LevelAfterLevelInOneGameLeavesTheWorldAndHeapAsTheyWere) {
    headless::HeadlessGame game(headless::GameAssets());
    ASSERT_TRUE(game.Start());
    size_t objectsAtLevel1 = 0, heapAfterFirstRound = 0;
    for (int round = 0; round < 3; ++round) {
        for (int level = 1; level <= 10; ++level) OpenLevel(game, level);
        OpenLevel(game, 1);
        if (round == 0) {
            objectsAtLevel1 = core::World::Current().objects().size();
            heapAfterFirstRound = HeapInUse();
        }
    }
    EXPECT_EQ(core::World::Current().objects().size(), objectsAtLevel1);
    EXPECT_LT(HeapInUse(), heapAfterFirstRound + (1u << 20));
}

TEST(RepeatedLoads, EachNewGameOnTheSameAssetsTakesBackWhatTheLastOneLoaded) {
    size_t retiredAfterSecond = 0, heapAfterSecond = 0;
    for (int run = 1; run <= 6; ++run) {
        headless::HeadlessGame game(headless::GameAssets());
        ASSERT_TRUE(game.Start());
        for (int level = 1; level <= 3; ++level) OpenLevel(game, level);
        if (run == 2) {
            retiredAfterSecond = core::Assets::RetiredCount();
            heapAfterSecond = HeapInUse();
        }
    }
    // The old copies are kept (something may still point at them), but a
    // file read again unchanged is never kept twice.
    EXPECT_LE(core::Assets::RetiredCount(), retiredAfterSecond);
    EXPECT_LT(HeapInUse(), heapAfterSecond + (2u << 20));
}

TEST(RepeatedLoads, ForgettingTheCacheAndBuildingAStageAgainHoldsNoMore) {
    headless::HeadlessGame game(headless::GameAssets());
    ASSERT_TRUE(game.Start());
    // The home screen's sounds decode beside the loop; the music would land midway.
    audio::AudioSystem::Current()->FinishPreloads();
    size_t retiredAtStart = 0, heapAtStart = 0;
    for (int i = 0; i < 200; ++i) {
        core::Assets::ClearCache();
        core::GameObject* stage =
            core::Assets::Instantiate(core::Assets::LoadTemplate(StageLoader::StagePath(1)));
        ASSERT_NE(stage, nullptr);
        core::Destroy(stage);
        core::World::Current().FlushDestroys();
        if (i == 1) {
            retiredAtStart = core::Assets::RetiredCount();
            heapAtStart = HeapInUse();
        }
    }
    EXPECT_LE(core::Assets::RetiredCount(), retiredAtStart);
    EXPECT_LT(HeapInUse(), heapAtStart + (1u << 20));
}
