/*
 * Checks the stored level progress and the game data asset apart from any play. The progress tests
 * start a bare engine and assign the completed count, which also updates the best level and the
 * preferences. The asset tests put a GameData file into the temporary asset folder before the
 * engine starts, then read it through GameData::Me().
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "gameplay/Gameplay.h"
#include "platform/headless/HeadlessGame.h"

using headless::HeadlessGame;

TEST(LevelProgress, FirstRunAndCompletingTheFirstLevel) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(LevelSelection::CompletedLevels, 0);
    EXPECT_EQ(LevelSelection::PlayedLevels, 0);
    EXPECT_EQ(LevelSelection::MaxLevels, 1);

    LevelSelection::CompletedLevels = 1;
    // The fallback of -1 is no possible level, so these lines also prove that the assignment
    // stored both values.
    EXPECT_EQ(core::PreferencesStore::GetInt("CompletedLevels", -1), 1);
    EXPECT_EQ(core::PreferencesStore::GetInt("MaxLevels", -1), 2);
}

TEST(LevelProgress, TheBestLevelFollowsRisesOfTheCompletedCountOnly) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    LevelSelection::CompletedLevels = 5;
    ASSERT_EQ(LevelSelection::MaxLevels, 6);
    LevelSelection::CompletedLevels = 4;  // going back a level
    EXPECT_EQ(LevelSelection::MaxLevels, 6);
    LevelSelection::CompletedLevels = 4;  // the same value again
    EXPECT_EQ(LevelSelection::MaxLevels, 6);
    LevelSelection::CompletedLevels = 0;  // the restart after the last level
    EXPECT_EQ(LevelSelection::MaxLevels, 6);
    // The best level is set to the new count plus one, not to the larger of old and new, so this
    // rise from 0 to 1 takes it from 6 down to 2.
    LevelSelection::CompletedLevels = 1;  // a rise again: it follows
    EXPECT_EQ(LevelSelection::MaxLevels, 2);
    EXPECT_EQ(core::PreferencesStore::GetInt("CompletedLevels", -1), 1);
}

TEST(GameDataAsset, TheGamesOwnHasAStageAndAnArrowGrantForEveryLevel) {
    HeadlessGame game;
    std::filesystem::copy_file(headless::GameAssets() / "GameData.json",
                               game.assetDir() / "GameData.json");
    ASSERT_TRUE(game.Start());
    const GameData& data = GameData::Me();
    ASSERT_GE(data.MaxLevels, 12);
    // Fatal, because the loop below asks for an entry for each level up to MaxLevels.
    ASSERT_GE(data.requiredArrows.size(), static_cast<size_t>(data.MaxLevels));
    // A level without its stage would show an empty play area; one stage past
    // the last would never be reached.
    const std::filesystem::path stages = headless::GameAssets() / "Stages";
    for (int level = 1; level <= data.MaxLevels; ++level) {
        EXPECT_TRUE(std::filesystem::exists(stages / ("Stage" + std::to_string(level) + ".json")))
            << level;
        // A missing entry reads as 0, so at least 1 also proves the entry is there.
        EXPECT_GE(data.RequiredArrows(level), 1) << "level " << level;
    }
    EXPECT_FALSE(
        std::filesystem::exists(stages / ("Stage" + std::to_string(data.MaxLevels + 1) + ".json")));
}

// Three levels but two entries: level 2 reads the second entry, 5, while level 3 has none and
// yields 0 with a logged error.
TEST(GameDataAsset, AMissingEntryIsAnErrorNamingTheAsset) {
    HeadlessGame game;
    game.WriteAsset("GameData",
                    R"({"class": "GameData", "MaxLevels": 3, "requiredArrows": [4, 5]})");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(GameData::Me().RequiredArrows(2), 5);
    // Started after the good lookup, so the captured text belongs to the failing one.
    core::Log::StartCapture();
    EXPECT_EQ(GameData::Me().RequiredArrows(3), 0);
    std::string log = core::Log::StopCapture();
    EXPECT_NE(log.find("GameData.json"), std::string::npos) << log;
    EXPECT_NE(log.find("level 3"), std::string::npos) << log;
}
