/*
 * Plays levels through the real scene, from the home screen to the win or loss panel, and checks
 * the panels, counters, progress and stored preferences on the way. A test writes its stages and
 * game data first, then opens the scene with preferences that pick the level, and then acts by
 * clicks, by striking targets or through the manager. Much of the state is static, such as
 * GamePlayManager::arrowCount and LevelSelection::CompletedLevels, and is read from there. Timed
 * events are often bracketed by two checks, one shortly before the expected moment and one shortly
 * after.
 */
#include <gtest/gtest.h>

#include "ads/Ads.h"
#include "audio/Audio.h"
#include "economy/Economy.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace {

const char* kHome = "Canvas/Home";
const char* kPlayButton = "Canvas/Home/PlayButton";
const char* kPlayScreen = "Canvas/PlayScreen";
const char* kArrows = "Canvas/PlayScreen/ArrowCounter/Text";
const char* kTargets = "Canvas/PlayScreen/TargetCounter/Text";
const char* kWinPanel = "Canvas/LevelComplete";
const char* kLossPanel = "Canvas/LevelFailed";
// The loss panel shows one of these two: the first after a civilian is struck down, the second
// when the arrows have run out.
const char* kBeforeMessage = "Canvas/LevelFailed/Panel/BeforeMessage";
const char* kAfterMessage = "Canvas/LevelFailed/Panel/AfterMessage";
const char* kOutOfArrowsBanner = "Canvas/Banners/OutOfArrows";

// Looks the manager up on each call, so it stays right after a scene reload. It needs a loaded
// scene that has a manager: the pointer is null in the chest scene.
GamePlayManager& Manager() {
    return *GamePlayManager::me;
}

// Sent by name, so one helper serves enemies and civilians; the target's own Down decides whether
// the strike counts or loses the level.
void Down(core::GameObject* target) {
    target->SendMessage("Down");
}

// No daily reward in the way: today's check has been made already.
std::vector<std::string> Prefs(std::vector<std::string> more = {}) {
    // This is the date from OnDate, 2024-03-15, without its dashes; the two have to change
    // together.
    more.push_back("LastDay=20240315");
    return more;
}

core::EngineOptions OnDate() {
    core::EngineOptions options;
    options.date = "2024-03-15";
    return options;
}

// A loaded level with the home screen dismissed.
class LevelFlow : public ::testing::Test {
protected:
    // The level is chosen by the stored progress: level 4 is opened by storing 3 completed levels.
    // Game data of a test's own has to be written before this call, because Open starts the
    // engine. A failed ASSERT here leaves only this helper, and the test body goes on.
    void OpenLevel(int level, int enemies, int civilians = 0, std::vector<std::string> prefs = {}) {
        prefs.push_back("CompletedLevels=" + std::to_string(level - 1));
        fixture.WriteStage(level, enemies, civilians);
        fixture.Open(Prefs(prefs));
        ASSERT_TRUE(GamePlayManager::me);
        ASSERT_TRUE(fixture.Click(kPlayButton));
    }
    // Spends the arrows one by one through the manager instead of setting the count, so that it
    // handles the last arrow as it does in play.
    void UseAllArrows() {
        while (GamePlayManager::arrowCount > 0) Manager().UseArrow();
    }

    // GoogleTest builds a new one for each test, and the engine starts only in Open, which leaves
    // room to write stages first.
    GamePlayFixture fixture{OnDate()};
};

}  // namespace

// Calls Open directly, since OpenLevel would already have clicked Play and left no home screen to
// check.
TEST_F(LevelFlow, OpensFrozenOnTheHomeScreenAndPlayStartsTime) {
    fixture.WriteStage(1, 1);
    fixture.Open(Prefs());
    EXPECT_EQ(core::Time::timeScale, 0);
    EXPECT_TRUE(fixture.Showing(kHome));
    EXPECT_FALSE(fixture.Showing(kPlayScreen));
    EXPECT_EQ(fixture.TextOf("Canvas/Home/LevelPanel/LevelDisplay"), "LEVEL 1");
    EXPECT_EQ(fixture.Enemies().size(), 1u);  // the stage is in

    ASSERT_TRUE(fixture.Click(kPlayButton));
    EXPECT_EQ(core::Time::timeScale, 1);
    EXPECT_FALSE(fixture.Showing(kHome));
    EXPECT_TRUE(fixture.Showing(kPlayScreen));
    EXPECT_FALSE(GamePlayManager::started);  // that waits for the first touch
}

TEST_F(LevelFlow, ThreeEnemiesCountDownToTheWinAndItsReward) {
    OpenLevel(4, 3);
    EXPECT_EQ(fixture.TextOf(kTargets), "0/3");
    auto enemies = GamePlayFixture::Enemies();
    ASSERT_EQ(enemies.size(), 3u);
    Down(enemies[0]);
    EXPECT_EQ(fixture.TextOf(kTargets), "1/3");
    Down(enemies[1]);
    EXPECT_EQ(fixture.TextOf(kTargets), "2/3");
    EXPECT_FALSE(Manager().isGameOver);
    Down(enemies[2]);
    EXPECT_EQ(fixture.TextOf(kTargets), "3/3");

    // The win sequence: banner, progress, the overlay gone, the panel a second later.
    EXPECT_TRUE(Manager().isGameOver);
    // The level was opened with 3 completed, so the win makes it 4, and the best level is stored
    // as one more than that, 5.
    EXPECT_EQ(LevelSelection::CompletedLevels, 4);
    EXPECT_EQ(core::PreferencesStore::GetInt("MaxLevels", 0), 5);
    EXPECT_FALSE(fixture.Showing(kPlayScreen));
    // Which of the five banners appears is left open; the sum proves that exactly one does.
    int banners = 0;
    for (const char* b : {"Complete1", "Complete2", "Complete3", "Complete4", "Complete5"})
        banners += fixture.Showing(std::string("Canvas/Banners/") + b);
    EXPECT_EQ(banners, 1);
    EXPECT_TRUE(fixture.Showing("Canvas/WinParticles"));
    EXPECT_TRUE(fixture.Find("Crackers")->GetComponent<render::ParticleSystem>()->isPlaying());

    fixture.RunFor(0.9f);
    EXPECT_FALSE(fixture.Showing(kWinPanel));
    // Read at 0.9 s, just before the panel is due, so the difference of 20 shows that the coins
    // arrive with the panel and not at the moment of the win.
    const int coins = CurrencyManager::Value;
    fixture.RunFor(0.15f);
    EXPECT_TRUE(fixture.Showing(kWinPanel));
    EXPECT_EQ(CurrencyManager::Value, coins + 20);
    EXPECT_TRUE(BackGroundMusic::me &&
                BackGroundMusic::me->paused());  // the win sound mutes the music
    // The button comes later than its panel: absent at 1.05 s, there at 1.6 s. Tests that click a
    // button on the win panel run 1.6 s after the last hit for this reason.
    EXPECT_FALSE(fixture.Showing("Canvas/LevelComplete/Panel/NextButton"));
    fixture.RunFor(0.55f);
    EXPECT_TRUE(fixture.Showing("Canvas/LevelComplete/Panel/NextButton"));
    fixture.RunFor(1.6f);  // the label waits, then counts up in five steps
    EXPECT_EQ(fixture.TextOf("Canvas/LevelComplete/Panel/AddedCoins"), "+20");

    // The outcome is decided once: a civilian struck now changes nothing.
    Manager().LostNow();
    fixture.RunFor(1.2f);
    EXPECT_FALSE(fixture.Showing(kLossPanel));
}

TEST_F(LevelFlow, TheLastArrowWaitsForQuietAndIsReArmedByImpacts) {
    OpenLevel(1, 2);
    UseAllArrows();
    EXPECT_EQ(fixture.TextOf(kArrows), "0/5");
    EXPECT_FLOAT_EQ(Manager().timerOver, 3);

    // A frozen world (an arrow in flight) holds the countdown.
    core::Time::timeScale = 0;
    fixture.RunFor(1);
    EXPECT_FLOAT_EQ(Manager().timerOver, 3);
    core::Time::timeScale = 1;

    // Two of the three seconds pass, leaving about 1; the blast has to put back the full 3.
    fixture.RunFor(2);
    ASSERT_TRUE(AudioManager::me);
    AudioManager::me->Blast();  // something still breaking
    EXPECT_FLOAT_EQ(Manager().timerOver, 3);
    // Takes the renewed countdown to about 0.1 s before its end; the next 0.2 s carry it past
    // zero.
    fixture.RunFor(2.9f);
    EXPECT_FALSE(Manager().isGameOver);
    fixture.RunFor(0.2f);
    EXPECT_TRUE(Manager().isGameOver);
    EXPECT_TRUE(fixture.Showing(kOutOfArrowsBanner));
    fixture.RunFor(1.05f);
    EXPECT_TRUE(fixture.Showing(kLossPanel));
    EXPECT_FALSE(fixture.Showing(kBeforeMessage));
    EXPECT_TRUE(fixture.Showing(kAfterMessage));
    EXPECT_FALSE(fixture.Showing(kWinPanel));
}

// The win comes with about 2 of the 3 seconds left, so the countdown is still open when the level
// is decided. The loss panel, its message and the banner are all checked, as a late loss could
// show in each.
TEST_F(LevelFlow, AWinDuringTheLastArrowWaitStandsWhenTheWaitRunsOut) {
    OpenLevel(1, 1);
    UseAllArrows();
    fixture.RunFor(1);
    Down(GamePlayFixture::Enemies()[0]);
    fixture.RunFor(6);  // the shot's replay comes first; the wait stands still during it
    EXPECT_TRUE(fixture.Showing(kWinPanel));
    EXPECT_FALSE(fixture.Showing(kLossPanel));
    EXPECT_FALSE(fixture.Showing(kOutOfArrowsBanner));
    EXPECT_FALSE(fixture.Showing(kAfterMessage));
    EXPECT_EQ(LevelSelection::CompletedLevels, 1);
}

TEST_F(LevelFlow, ACivilianStruckDownLosesWithoutTheOutOfArrowsMessage) {
    OpenLevel(3, 1, 1);
    EXPECT_EQ(fixture.TextOf(kTargets), "0/1");  // civilians are no targets
    Down(GamePlayFixture::Civilians()[0]);
    EXPECT_TRUE(Manager().isGameOver);
    fixture.RunFor(0.9f);
    EXPECT_FALSE(fixture.Showing(kLossPanel));
    fixture.RunFor(0.15f);
    EXPECT_TRUE(fixture.Showing(kLossPanel));
    EXPECT_TRUE(fixture.Showing(kBeforeMessage));
    EXPECT_FALSE(fixture.Showing(kAfterMessage));
    EXPECT_FALSE(fixture.Showing(kOutOfArrowsBanner));
    // Level 3 was opened with 2 completed levels; a loss must not change that, as the level to
    // play follows from it.
    EXPECT_EQ(LevelSelection::CompletedLevels, 2);

    // Retry plays the same level again, straight into play.
    fixture.RunFor(0.6f);
    ASSERT_TRUE(fixture.Click("Canvas/LevelFailed/Panel/RetryButton"));
    fixture.Frames(1);
    EXPECT_EQ(LevelSelection::CurrentLevel, 3);
    EXPECT_FALSE(fixture.Showing(kHome));
    EXPECT_TRUE(fixture.Showing(kPlayScreen));
    EXPECT_EQ(core::Time::timeScale, 1);
}

// With a base of 3, levels up to 19 get 2 extra arrows (3 gives 5), levels 20 to 49 get 1 (3 gives
// 4), and from 50 on the base stands alone. A base of 0 gives 20 in the cases at levels 50 and 60.
// The pairs 19/20 and 49/50 pin the edges of the bands.
TEST(LevelFlowArrows, GrantedByLevel) {
    struct Case {
        int level, base, granted;
    } cases[] = {{1, 3, 5},  {19, 3, 5},  {20, 3, 4}, {49, 3, 4},
                 {50, 3, 3}, {50, 0, 20}, {60, 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", base " + std::to_string(c.base));
        GamePlayFixture f{OnDate()};
        // The other entries hold 7 so that reading a neighbour's entry shows up: at level 20 it
        // would grant 8 instead of 4. The list starts at level 1, hence the index level - 1.
        std::vector<int> arrows(100, 7);
        arrows[c.level - 1] = c.base;
        f.WriteGameData(100, arrows);
        f.WriteStage(c.level, 1);
        f.Open(Prefs({"CompletedLevels=" + std::to_string(c.level - 1)}));
        EXPECT_EQ(GamePlayManager::arrowCount, c.granted);
        EXPECT_EQ(f.TextOf(kArrows), std::to_string(c.granted) + "/" + std::to_string(c.granted));
    }
}

TEST_F(LevelFlow, TheLossPanelWaitsOutTheSlowMotionOfTheDecidingHit) {
    OpenLevel(3, 1, 1);
    core::Time::timeScale = 0.4f;  // as the arrow leaves it after the hit
    Down(GamePlayFixture::Civilians()[0]);
    // At a scale of 0.4 these 1.5 s are 0.6 s of game time. Neither clock may count them towards
    // the panel's one-second delay: in real time it would already be over, and in game time 0.6 +
    // 0.9 would end it before the second check.
    fixture.RunFor(1.5f);
    EXPECT_FALSE(fixture.Showing(kLossPanel));
    core::Time::timeScale = 1;  // the slow motion is over
    fixture.RunFor(0.9f);
    EXPECT_FALSE(fixture.Showing(kLossPanel));
    fixture.RunFor(0.15f);
    EXPECT_TRUE(fixture.Showing(kLossPanel));
}

TEST_F(LevelFlow, TheLastLevelHasNoSkipAndAFinishedSkipVideoThereIsRefused) {
    // Three levels in the data make level 3 the last one; this has to be written before OpenLevel
    // starts the engine.
    fixture.WriteGameData(3, {3, 3, 3});
    OpenLevel(3, 1);
    EXPECT_FALSE(fixture.Showing("Canvas/PlayScreen/SkipButton"));

    // A skip video that finishes after the last level was won skips nothing.
    AdsServiceManager::instance->ShowReweardedVideo();
    Down(GamePlayFixture::Enemies()[0]);
    // The win itself brings the count to 3; a skip accepted afterwards would raise it to 4.
    EXPECT_EQ(LevelSelection::CompletedLevels, 3);
    fixture.RunFor(6);
    EXPECT_EQ(LevelSelection::CompletedLevels, 3);
    EXPECT_EQ(core::SceneManager::GetActiveScene().name, "GamePlay");
    EXPECT_TRUE(fixture.Showing(kWinPanel));  // still the same scene, no reload
}

TEST_F(LevelFlow, AfterTheLastLevelTheGreetingRestartsProgressAndUnlocksEverySkin) {
    fixture.WriteGameData(3, {3, 3, 3});
    // Progress restarts at level 1, so its stage is needed for the final reload. Level 4 is left
    // without one on purpose.
    fixture.WriteStage(1, 1);
    OpenLevel(3, 1);
    const int arrows = GamePlayManager::arrowCount;
    Down(GamePlayFixture::Enemies()[0]);
    fixture.RunFor(1.6f);
    ASSERT_TRUE(fixture.Click("Canvas/LevelComplete/Panel/HomeButton"));
    fixture.Frames(1);

    EXPECT_TRUE(fixture.Showing("Canvas/Greeting"));
    EXPECT_FALSE(fixture.Showing("Canvas/DailyReward"));
    EXPECT_EQ(LevelSelection::CompletedLevels, 0);
    EXPECT_EQ(core::PreferencesStore::GetInt("UnlockAll", 0), 1);
    // The level was worked out from the 3 completed levels before the count went back to 0, so it
    // still reads 4 here. The reload after the greeting's Play button then gives level 1.
    EXPECT_EQ(LevelSelection::CurrentLevel, 4);
    EXPECT_FALSE(fixture.Showing("GameController"));  // no stage for level 4
    // Find also returns inactive objects, so together with the check above this proves the object
    // is switched off, not gone.
    EXPECT_TRUE(fixture.Find("GameController"));
    EXPECT_EQ(GamePlayManager::arrowCount, arrows);

    fixture.CloseAd();
    ASSERT_TRUE(fixture.Click("Canvas/Greeting/Panel/PlayButton"));
    fixture.Frames(1);
    EXPECT_EQ(LevelSelection::CurrentLevel, 1);
    EXPECT_TRUE(fixture.Showing(kHome));
    EXPECT_FALSE(fixture.Showing("Canvas/Greeting"));
    EXPECT_TRUE(fixture.Showing("GameController"));
    EXPECT_EQ(core::PreferencesStore::GetInt("MaxLevels", 0), 4);  // the best level reached stays
}

// Next after the last level reloads straight into play, but there is no level
// to count: the greeting stands alone, without counters reading 1/0 and 0/0.
TEST_F(LevelFlow, NextAfterTheLastLevelShowsTheGreetingWithoutTheCounters) {
    fixture.WriteGameData(3, {3, 3, 3});
    OpenLevel(3, 1);
    Down(GamePlayFixture::Enemies()[0]);
    fixture.RunFor(1.6f);
    ASSERT_TRUE(fixture.Click("Canvas/LevelComplete/Panel/NextButton"));
    fixture.Frames(1);
    EXPECT_TRUE(fixture.Showing("Canvas/Greeting"));
    EXPECT_FALSE(fixture.Showing(kPlayScreen));
    EXPECT_FALSE(fixture.Showing(kArrows));
    EXPECT_FALSE(fixture.Showing(kTargets));
}

// OpenLevel would not do here: it requires a manager and clicks Play, and the chest scene has
// neither.
TEST_F(LevelFlow, ThreeKeysSendThePlayerToTheChestFirst) {
    fixture.WriteStage(1, 1);
    fixture.Open(Prefs({"Gems=3"}));
    EXPECT_EQ(core::SceneManager::GetActiveScene().name, "ChestScene");
    EXPECT_FALSE(GamePlayManager::me);
}

TEST(LevelFlowBack, DoesNothingAtLevelOneAndReplaysThePreviousLevelAfterIt) {
    {
        // The inner block ends this game before the second fixture is built, because both work on
        // the same static state.
        GamePlayFixture f{OnDate()};
        f.WriteStage(1, 1);
        f.Open(Prefs());
        ASSERT_TRUE(f.Click("Canvas/Home/LevelPanel/PreviousButton"));
        // Gives a reload asked for by mistake the time to happen; the last check of the block
        // rules out one still waiting.
        f.Frames(2);
        EXPECT_TRUE(f.Showing(kHome));
        EXPECT_EQ(LevelSelection::CompletedLevels, 0);
        EXPECT_FALSE(core::SceneManager::HasPendingLoad());
    }
    GamePlayFixture f{OnDate()};
    f.WriteStage(2, 1);
    f.WriteStage(3, 1);
    f.Open(Prefs({"CompletedLevels=2"}));
    EXPECT_EQ(LevelSelection::CurrentLevel, 3);
    ASSERT_TRUE(f.Click("Canvas/Home/LevelPanel/PreviousButton"));
    f.Frames(1);
    EXPECT_EQ(LevelSelection::CurrentLevel, 2);
    EXPECT_FALSE(f.Showing(kHome));  // straight into play
    EXPECT_TRUE(f.Showing(kPlayScreen));
}

TEST(LevelFlowNewSkin, TheWinPanelMarksANewSkinOnlyAfterTheLevelThatUnlocksIt) {
    struct Case {
        const char* name;
        int level;
        std::vector<std::string> prefs;
        bool marked;
    };
    // The last two cases name the same second skin by different numbers: Last_Unlocked counts from
    // 1, HasAcquired1 from 0.
    const Case cases[] = {
        {"level 10 unlocks the second skin", 10, {}, true},
        {"level 9 unlocks none", 9, {}, false},
        {"already announced", 10, {"Last_Unlocked=2"}, false},
        {"already bought", 10, {"HasAcquired1=1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GamePlayFixture fixture{OnDate()};
        std::vector<std::string> prefs = c.prefs;
        prefs.push_back("CompletedLevels=" + std::to_string(c.level - 1));
        fixture.WriteStage(c.level, 1);
        fixture.Open(Prefs(prefs));
        ASSERT_TRUE(fixture.Click(kPlayButton));
        Down(GamePlayFixture::Enemies().at(0));
        fixture.RunFor(1.1f);
        ASSERT_TRUE(fixture.Showing(kWinPanel));
        EXPECT_EQ(fixture.Showing("Canvas/LevelComplete/Panel/NewSkin"), c.marked);
    }
}
