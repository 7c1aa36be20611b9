#include <gtest/gtest.h>

#include <filesystem>

#include "gameplay/Gameplay.h"
#include "tests/support/TestGame.h"

using testing_support::TestGame;

TEST(LevelProgress, FirstRunAndCompletingTheFirstLevel) {
    TestGame game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(LevelSelection::CompletedLevels, 0);
    EXPECT_EQ(LevelSelection::PlayedLevels, 0);
    EXPECT_EQ(LevelSelection::MaxLevels, 1);

    LevelSelection::CompletedLevels = 1;
    EXPECT_EQ(core::PreferencesStore::GetInt("CompletedLevels", -1), 1);
    EXPECT_EQ(core::PreferencesStore::GetInt("MaxLevels", -1), 2);
}

TEST(LevelProgress, TheBestLevelFollowsRisesOfTheCompletedCountOnly) {
    TestGame game;
    ASSERT_TRUE(game.Start());
    LevelSelection::CompletedLevels = 5;
    ASSERT_EQ(LevelSelection::MaxLevels, 6);
    LevelSelection::CompletedLevels = 4;  // going back a level
    EXPECT_EQ(LevelSelection::MaxLevels, 6);
    LevelSelection::CompletedLevels = 4;  // the same value again
    EXPECT_EQ(LevelSelection::MaxLevels, 6);
    LevelSelection::CompletedLevels = 0;  // the restart after the last level
    EXPECT_EQ(LevelSelection::MaxLevels, 6);
    LevelSelection::CompletedLevels = 1;  // a rise again: it follows
    EXPECT_EQ(LevelSelection::MaxLevels, 2);
    EXPECT_EQ(core::PreferencesStore::GetInt("CompletedLevels", -1), 1);
}

TEST(GameDataAsset, TheGamesOwnHoldsAHundredLevelsOfGentlyRisingArrows) {
    TestGame game;
    std::filesystem::copy_file(testing_support::GameAssets() / "GameData.json",
                               game.assetDir() / "GameData.json");
    ASSERT_TRUE(game.Start());
    const GameData& data = GameData::Me();
    ASSERT_EQ(data.MaxLevels, 100);
    ASSERT_GE(data.requiredArrows.size(), 100u);
    // The designed stages' grants follow their shots plus a small margin; after them the grant rises gently.
    constexpr int kDesignedStages = 12;
    for (int level = 1; level <= data.MaxLevels; ++level) {
        const int arrows = data.RequiredArrows(level);
        EXPECT_GE(arrows, 1) << "level " << level;
        EXPECT_LE(arrows, 15) << "level " << level;
        if (level > kDesignedStages + 1) {
            const int rise = arrows - data.RequiredArrows(level - 1);
            EXPECT_TRUE(rise == 0 || rise == 1) << "level " << level;
        }
    }
}

TEST(GameDataAsset, AMissingEntryIsAnErrorNamingTheAsset) {
    TestGame game;
    game.WriteAsset("GameData",
                    R"({"class": "GameData", "MaxLevels": 3, "requiredArrows": [4, 5]})");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(GameData::Me().RequiredArrows(2), 5);
    core::Log::StartCapture();
    EXPECT_EQ(GameData::Me().RequiredArrows(3), 0);
    std::string log = core::Log::StopCapture();
    EXPECT_NE(log.find("GameData.json"), std::string::npos) << log;
    EXPECT_NE(log.find("level 3"), std::string::npos) << log;
}
