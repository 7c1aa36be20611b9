#include <gtest/gtest.h>

#include <map>

#include "economy/Economy.h"
#include "gameplay/LevelStars.h"
#include "gameplay/ReplaySettings.h"
#include "gameplay/WinReplay.h"
#include "platform/replay/Recorder.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace {

const char* kReplay = "Canvas/Replay";
const char* kWinPanel = "Canvas/LevelComplete";
const std::string kStar = "Canvas/LevelComplete/Panel/Stars/Star";

core::EngineOptions OnDate() {
    core::EngineOptions options;
    options.date = "2024-03-15";
    return options;
}

// Level `level` of a game whose levels are won with at least two arrows,
// played with the home screen dismissed.
void OpenLevel(GamePlayFixture& f, int level, std::vector<std::string> prefs = {}) {
    f.WriteGameData(3, {3, 3, 3}, {2, 2, 2});
    f.WriteStage(level, 1);
    prefs.push_back("LastDay=20240315");
    prefs.push_back("CompletedLevels=" + std::to_string(level - 1));
    f.Open(prefs);
    ASSERT_TRUE(f.Click("Canvas/Home/PlayButton"));
}

// Shoots `arrows` arrows, the last one downing the level's one enemy.
void WinWith(GamePlayFixture& f, int arrows) {
    for (int i = 0; i < arrows; ++i) {
        GamePlayManager::me->UseArrow();
        f.RunFor(0.4f);
    }
    GamePlayFixture::Enemies()[0]->SendMessage("Down");
}

std::map<std::string, std::string> Preferences() {
    std::map<std::string, std::string> all;
    for (const auto& e : core::PreferencesStore::All())
        all[e.key] =
            std::to_string(e.intValue) + "|" + std::to_string(e.floatValue) + "|" + e.stringValue;
    return all;
}

int StarsShown(const std::string& row) {
    int shown = 0;
    for (int i = 1; i <= 3; ++i) shown += GamePlayFixture::Showing(row + std::to_string(i) + "/On");
    return shown;
}

}  // namespace

// The same win with the replay on and off: the replay comes between the win
// and the panel's one-second wait, holds the world still, and leaves the
// result, the coins, the keys and every preference exactly as without it.
TEST(WinReplay, ComesBeforeTheWinPanelAndChangesNothingOfTheResult) {
    std::map<std::string, std::string> with, without;
    {
        GamePlayFixture f{OnDate()};
        OpenLevel(f, 2, {"Gems=1"});
        WinWith(f, 2);
        const auto atWin = Preferences();
        const int coins = CurrencyManager::Value;
        f.RunFor(0.95f);  // the won world goes on for a moment
        EXPECT_FALSE(f.Showing(kReplay));
        f.RunFor(0.1f);
        ASSERT_TRUE(f.Showing(kReplay));
        EXPECT_TRUE(f.Showing("Canvas/Replay/Badge"));
        ASSERT_TRUE(replay::Recorder::Current()->playing());
        EXPECT_EQ(core::Time::timeScale, 0);
        // From the last arrow's release 1.4 s before, at half speed: 2.8 s.
        f.RunFor(2.6f);
        EXPECT_TRUE(f.Showing(kReplay));
        EXPECT_EQ(Preferences(), atWin);
        EXPECT_EQ(CurrencyManager::Value, coins);
        f.RunFor(0.3f);
        EXPECT_FALSE(f.Showing(kReplay));
        EXPECT_FALSE(replay::Recorder::Current()->playing());
        EXPECT_NE(core::Time::timeScale, 0);
        // Then the panel's wait of one second (the replay ended less than 0.1 s ago).
        f.RunFor(0.8f);
        EXPECT_FALSE(f.Showing(kWinPanel));
        f.RunFor(0.25f);
        EXPECT_TRUE(f.Showing(kWinPanel));
        f.RunFor(3);
        with = Preferences();
    }
    {
        GamePlayFixture f{OnDate()};
        OpenLevel(f, 2, {"Gems=1", "Replay=0"});
        WinWith(f, 2);
        f.RunFor(1.05f);  // no replay: the panel after one second
        EXPECT_TRUE(f.Showing(kWinPanel));
        EXPECT_FALSE(f.Showing(kReplay));
        f.RunFor(3);
        without = Preferences();
    }
    without["Replay"] = with["Replay"];
    EXPECT_EQ(with, without);
    EXPECT_EQ(with["CompletedLevels"].substr(0, 2), "2|");
}

TEST(WinReplay, ATapOrTheBackKeySkipsItAndThePanelFollowsASecondLater) {
    for (bool byTap : {true, false}) {
        SCOPED_TRACE(byTap ? "tap" : "back key");
        GamePlayFixture f{OnDate()};
        OpenLevel(f, 1);
        WinWith(f, 2);
        f.PressBack();  // the won world going on before the replay ignores the key, as a result's
                        // wait does
        EXPECT_FALSE(core::SceneManager::HasPendingLoad());
        f.RunFor(1.05f);
        ASSERT_TRUE(f.Showing(kReplay));
        core::Ref<GamePlayManager> manager = GamePlayManager::me;
        if (byTap) {
            ASSERT_TRUE(f.Click(kReplay));
        } else {
            f.PressBack();  // skips; it does not go home, which would forfeit the win's coins
        }
        EXPECT_FALSE(f.Showing(kReplay));
        EXPECT_FALSE(replay::Recorder::Current()->playing());
        EXPECT_FALSE(core::SceneManager::HasPendingLoad());
        f.PressBack();  // the panel's wait ignores the key, as after any result
        EXPECT_FALSE(core::SceneManager::HasPendingLoad());
        f.RunFor(1.0f);
        EXPECT_TRUE(manager);
        EXPECT_TRUE(f.Showing(kWinPanel));
    }
}

TEST(WinReplay, TheSettingsSwitchTurnsItOffForGood) {
    GamePlayFixture f{OnDate()};
    f.WriteStage(1, 1);
    f.Open({"LastDay=20240315"});
    EXPECT_TRUE(ReplaySettings::On());
    ASSERT_TRUE(f.Click("Canvas/Home/SettingsButton"));
    ASSERT_TRUE(f.Click("Canvas/Settings/Panel/Replay/Switch"));
    EXPECT_FALSE(ReplaySettings::On());
    EXPECT_EQ(core::PreferencesStore::GetInt("Replay", 1), 0);
    f.RunFor(0.3f);  // the knob swings to off
    auto* knob = GamePlayFixture::Find("Canvas/Settings/Panel/Replay/Switch/Knob");
    auto* left = GamePlayFixture::Find("Canvas/Settings/Panel/Replay/Switch/Left");
    EXPECT_EQ(knob->transform().localPosition(), left->transform().localPosition());
    ASSERT_TRUE(WinReplay::me);
    GamePlayManager::me->UseArrow();
    EXPECT_FALSE(WinReplay::me->Due());
}

TEST(LevelStars, ThreeForTheFewestArrowsTwoForOneMoreOneOtherwise) {
    struct Case {
        int used, fewest, stars;
    };
    for (Case c : {Case{2, 2, 3}, Case{1, 2, 3}, Case{3, 2, 2}, Case{4, 2, 1}, Case{9, 2, 1},
                   Case{1, 1, 3}, Case{2, 1, 2}})
        EXPECT_EQ(LevelStars::For(c.used, c.fewest), c.stars)
            << c.used << " of fewest " << c.fewest;
}

// The win panel shows what this win earned; the best per level only rises,
// and playing a won level again through the home screen's button can raise it.
TEST(LevelStars, TheWinPanelShowsTheStarsEarnedAndTheBestNeverFalls) {
    {
        GamePlayFixture f{OnDate()};
        OpenLevel(f, 2, {"Replay=0", "Stars1=2"});
        WinWith(f, 3);  // one more than the fewest
        f.RunFor(1.1f);
        ASSERT_TRUE(f.Showing(kWinPanel));
        EXPECT_EQ(StarsShown(kStar), 2);
        EXPECT_EQ(core::PreferencesStore::GetInt("Stars2", 0), 2);
        EXPECT_EQ(LevelStars::Total(), 4);
    }
    {
        // Back to level 2 from the home screen: a worse win keeps the best.
        GamePlayFixture f{OnDate()};
        f.WriteGameData(3, {3, 3, 3}, {2, 2, 2});
        f.WriteStage(2, 1);
        f.WriteStage(3, 1);
        f.Open({"LastDay=20240315", "Replay=0", "CompletedLevels=2", "Stars2=2", "Stars1=2"});
        EXPECT_EQ(f.TextOf("Canvas/Home/StarTotal/Value"), "4");
        EXPECT_EQ(StarsShown("Canvas/Home/LevelPanel/Stars/Star"), 0);  // level 3 is not won yet
        ASSERT_TRUE(f.Click("Canvas/Home/LevelPanel/PreviousButton"));
        f.CloseAd();
        f.Frames(2);
        ASSERT_EQ(LevelSelection::CurrentLevel, 2);
        WinWith(f, 5);
        f.RunFor(1.1f);
        EXPECT_EQ(StarsShown(kStar), 1);
        EXPECT_EQ(core::PreferencesStore::GetInt("Stars2", 0), 2);
    }
    {
        // And a clean win raises it; the level panel shows it when the level is on show again.
        GamePlayFixture f{OnDate()};
        f.WriteGameData(3, {3, 3, 3}, {2, 2, 2});
        f.WriteStage(2, 1);
        f.Open({"LastDay=20240315", "Replay=0", "CompletedLevels=1", "Stars2=2"});
        EXPECT_EQ(StarsShown("Canvas/Home/LevelPanel/Stars/Star"), 2);
        ASSERT_TRUE(f.Click("Canvas/Home/PlayButton"));
        WinWith(f, 2);
        f.RunFor(1.1f);
        EXPECT_EQ(StarsShown(kStar), 3);
        EXPECT_EQ(core::PreferencesStore::GetInt("Stars2", 0), 3);
    }
}

// The shipped game data holds the fewest arrows of every level, each within what the level grants.
TEST(LevelStars, EveryShippedLevelKnowsItsFewestArrows) {
    headless::HeadlessGame game(headless::GameAssets());
    ASSERT_TRUE(game.Start());
    const GameData& data = GameData::Me();
    ASSERT_GE(static_cast<int>(data.fewestArrows.size()), data.MaxLevels);
    for (int level = 1; level <= data.MaxLevels; ++level) {
        EXPECT_GE(data.FewestArrows(level), 1) << "level " << level;
        EXPECT_LE(data.FewestArrows(level), data.RequiredArrows(level)) << "level " << level;
    }
}
