/*
 * Checks the two queries that report a newly unlocked skin and the level count that freed it. The
 * table runs them on preferences alone, with no scene loaded; the last test opens the screen and
 * sees the skin recorded as shown.
 */
#include <gtest/gtest.h>

#include "gameplay/Gameplay.h"
#include "tests/skins/SkinsScreen.h"

struct UnlockCase {
    std::vector<std::string> prefs;
    bool hasUnlocked;
    // The completed levels that freed the newest unannounced skin, or 0 when there is none.
    int unlockedByLevel;
};

class UnlockQueries : public SkinsScreen, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockQueries, ReportTheNewestOfTheFirstFiveSkins) {
    ASSERT_TRUE(game().Start());
    for (const auto& assignment : GetParam().prefs) {
        std::string error;
        ASSERT_TRUE(core::PreferencesStore::SetFromText(assignment, error)) << error;
    }
    // Drops cached values so that the queries read the preferences just set.
    core::PersistedBase::ForgetAll();
    EXPECT_EQ(CharacterSelection::HasUnlocked(), GetParam().hasUnlocked);
    EXPECT_EQ(CharacterSelection::UnlockedByLevel(), GetParam().unlockedByLevel);
}

// The steps are 10, 30, 50 and 80 levels, so 49 still reports 30. Owning the skin silences its
// step, and Last_Unlocked=3 silences 10 and 30 but not 50.
INSTANTIATE_TEST_SUITE_P(
    SkinsScreen, UnlockQueries,
    ::testing::Values(UnlockCase{{}, false, 0}, UnlockCase{{"CompletedLevels=9"}, false, 0},
                      UnlockCase{{"CompletedLevels=10"}, true, 10},
                      UnlockCase{{"CompletedLevels=49"}, true, 30},
                      UnlockCase{{"CompletedLevels=80"}, true, 80},
                      // Skins 5 to 9 are never announced: the newest counted is skin 4.
                      UnlockCase{{"CompletedLevels=200"}, true, 80},
                      UnlockCase{{"CompletedLevels=10", "HasAcquired1=1"}, false, 0},
                      UnlockCase{{"CompletedLevels=30", "HasAcquired1=1"}, true, 30},
                      UnlockCase{{"CompletedLevels=10", "UnlockAll=1"}, false, 0},
                      UnlockCase{{"CompletedLevels=30", "Last_Unlocked=3"}, false, 0},
                      UnlockCase{{"CompletedLevels=50", "Last_Unlocked=3"}, true, 50}));

TEST_F(SkinsScreen, OpeningTheScreenCountsTheNewSkinAsShown) {
    Open({"CompletedLevels=10"});
    // Skin 1 is recorded as 2, one above its index. The fallback of 1 makes a missing key fail
    // here.
    EXPECT_EQ(core::PreferencesStore::GetInt("Last_Unlocked", 1), 2);
    EXPECT_FALSE(CharacterSelection::HasUnlocked());
    EXPECT_EQ(CharacterSelection::UnlockedByLevel(), 0);
    // Reaching the next step makes skin 2 new without reloading the scene.
    LevelSelection::CompletedLevels = 30;
    EXPECT_TRUE(CharacterSelection::HasUnlocked());
    EXPECT_EQ(CharacterSelection::UnlockedByLevel(), 30);
}
