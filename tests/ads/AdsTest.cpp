/*
 * Plays the game through its buttons and checks what an advertisement does to coins, level
 * progress and the video pop-ups. Each test owns a GamePlayFixture: stages are written first, the
 * game is opened with its preferences, and then clicks, RunFor and Frames drive it while static
 * state such as LevelSelection, CurrencyManager and PopUp2 is read back. The desktop service plays
 * the network's part, so the tests ask it which placement is on screen and close its card by hand.
 * Many of the waits are picked to end just before or just after a card or a delay runs out.
 */
#include <gtest/gtest.h>

#include "ads/Ads.h"
#include "economy/Economy.h"
#include "platform/device/DesktopAdsService.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace {

const std::string kToday = "LastDay=99999999";  // no daily reward in the way

// The cast is unchecked and the result dereferenced, so a desktop service must be the current one
// by the time of the call.
device::DesktopAdsService& Service() {
    return *static_cast<device::DesktopAdsService*>(device::AdsService::Current());
}

// Level 2 loaded and playing.
void OpenLevelTwo(GamePlayFixture& f, std::vector<std::string> prefs = {}) {
    f.WriteStage(2, 1);
    // Stage 3 is written too, because a skipped level 2 leads straight into it.
    f.WriteStage(3, 1);
    prefs.push_back(kToday);
    // With one level completed the play button opens level 2. The preferences have to be complete
    // before Open, which takes them along.
    prefs.push_back("CompletedLevels=1");
    f.Open(prefs);
    // A fatal failure here leaves only this helper; the calling test still runs on.
    ASSERT_TRUE(f.Click("Canvas/Home/PlayButton"));
}

}  // namespace

TEST(RewardedActions, ExtraCoinsAfterAWinArePaidAtOnceWithoutAnAdvertisement) {
    GamePlayFixture f;
    OpenLevelTwo(f);
    // The enemy is told to fall instead of being shot, so the win does not depend on aim. Index 0
    // needs a stage with at least one enemy.
    GamePlayFixture::Enemies()[0]->SendMessage("Down");
    f.RunFor(2.1f);
    ASSERT_TRUE(f.Showing("Canvas/LevelComplete/Panel/VideoButton"));
    // Read after the win, so that coins paid for the win itself are not taken for part of the 200
    // extra.
    const int coins = CurrencyManager::Value;

    ASSERT_TRUE(f.Click("Canvas/LevelComplete/Panel/VideoButton"));
    EXPECT_EQ(CurrencyManager::Value, coins + 200);
    f.RunFor(1.1f);  // the label counts up to the new total
    // The label adds both amounts: 220 less the extra 200 leaves 20 for the win.
    EXPECT_EQ(f.TextOf("Canvas/LevelComplete/Panel/AddedCoins"), "+220");
    EXPECT_FALSE(f.Showing("Canvas/LevelComplete/Panel/VideoButton"));
    EXPECT_FALSE(f.Showing("AdvertisementCard"));
    EXPECT_EQ(PopUp2::state, 0);
}

// Three runs of the same skip, finished, closed early and failed. Each sits in its own block so
// that its fixture is gone before the next one starts from level 2 again.
TEST(SkipVideo, OnlyAFinishedVideoSkipsTheLevel) {
    {
        GamePlayFixture f;
        OpenLevelTwo(f);
        ASSERT_TRUE(f.Click("Canvas/PlayScreen/SkipButton"));
        EXPECT_EQ(Service().showing(), "rewardedVideo");
        // The two waits bracket the end of the video: at 4.8 s it still runs and nothing is
        // skipped, at 5.1 s it has finished and the level counts as completed.
        f.RunFor(4.8f);
        EXPECT_EQ(LevelSelection::CompletedLevels, 1);
        f.RunFor(0.3f);
        EXPECT_EQ(LevelSelection::CompletedLevels, 2);
        // Progress is saved when the video ends, but the next level is checked one frame later,
        // once the game has moved on to it.
        f.Frames(1);
        EXPECT_EQ(LevelSelection::CurrentLevel, 3);
        EXPECT_TRUE(f.Showing("Canvas/PlayScreen"));  // straight into the next level
    }
    {
        GamePlayFixture f;
        OpenLevelTwo(f);
        ASSERT_TRUE(f.Click("Canvas/PlayScreen/SkipButton"));
        f.RunFor(1);
        f.CloseAd();  // closed early: skipped
        // Longer than the whole video, so a skip that merely came late would still be caught.
        f.RunFor(6);
        EXPECT_EQ(LevelSelection::CompletedLevels, 1);
        EXPECT_EQ(LevelSelection::CurrentLevel, 2);
    }
    {
        GamePlayFixture f;
        OpenLevelTwo(f, {std::string(device::DesktopAdsService::kFailKey) + "=1"});
        // Capturing starts before the click so that an error reported at once is not missed.
        core::Log::StartCapture();
        ASSERT_TRUE(f.Click("Canvas/PlayScreen/SkipButton"));
        f.RunFor(6);
        std::string log = core::Log::StopCapture();
        EXPECT_NE(log.find("The ad did not finish due to an error."), std::string::npos) << log;
        EXPECT_FALSE(f.Showing("AdvertisementCard"));
        EXPECT_EQ(LevelSelection::CompletedLevels, 1);
        EXPECT_EQ(LevelSelection::CurrentLevel, 2);
    }
}

// Both managers hear the same finish. If each of them skipped a level, CompletedLevels would go
// from 1 to 3 instead of 2.
TEST(SkipVideo, SkipsOneLevelAlsoWithACopyOfTheServiceInAReloadedScene) {
    GamePlayFixture f;
    OpenLevelTwo(f);
    core::SceneManager::LoadScene(
        "GamePlay");  // brings a second AdsServiceManager that listens too
    f.Frames(2);
    // Without two live managers the rest would pass while proving nothing, so this is fatal.
    ASSERT_EQ(core::GameObject::FindObjectsOfType<AdsServiceManager>().size(), 2u);
    ASSERT_TRUE(f.Click("Canvas/Home/PlayButton"));
    ASSERT_TRUE(f.Click("Canvas/PlayScreen/SkipButton"));
    f.RunFor(5.2f);
    EXPECT_EQ(LevelSelection::CompletedLevels, 2);
}

// A new player's first two levels come without a card: Next asks for an
// interstitial each time, the network does not fill it and play goes on; the
// skip video is the player's own ask and shows; on level 3 a retry brings the
// first card.
TEST(Interstitials, ANewPlayerSeesNoneBeforeLevelThree) {
    GamePlayFixture f;
    for (int level = 1; level <= 3; ++level) f.WriteStage(level, 1);
    f.Open({kToday});
    ASSERT_TRUE(f.Click("Canvas/Home/PlayButton"));
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GamePlayFixture::Enemies()[0]->SendMessage("Down");
        f.RunFor(1.6f);
        ASSERT_TRUE(f.Click("Canvas/LevelComplete/Panel/NextButton"));
        f.Frames(1);
        EXPECT_FALSE(f.Showing("AdvertisementCard"));
        EXPECT_EQ(LevelSelection::CurrentLevel, level + 1);
        EXPECT_TRUE(f.Showing("Canvas/PlayScreen"));
    }
    ASSERT_TRUE(f.Click("Canvas/PlayScreen/SkipButton"));
    EXPECT_EQ(Service().showing(), "rewardedVideo");
    // Closed early, so the video does not skip level 3 and the retry below still belongs to it.
    f.CloseAd();
    GamePlayManager::me->LostNow();
    f.RunFor(1.6f);
    ASSERT_TRUE(f.Click("Canvas/LevelFailed/Panel/RetryButton"));
    f.Frames(1);
    // This is the third interstitial asked for in the run; the two Next clicks before it went
    // unfilled.
    EXPECT_EQ(Service().showing(), "video");
    EXPECT_EQ(LevelSelection::CurrentLevel, 3);
}

TEST(Interstitials, OneCardOutlivesTheReloadAndEndsByItself) {
    GamePlayFixture f;
    // A grace of 0 lets the very first interstitial show, so a single trip to the home screen is
    // enough.
    OpenLevelTwo(f, {std::string(device::DesktopAdsService::kGraceKey) + "=0"});
    ASSERT_TRUE(f.Click("Canvas/PlayScreen/PauseButton"));
    ASSERT_TRUE(f.Click("Canvas/Pause/Panel/HomeButton"));
    f.Frames(1);
    EXPECT_TRUE(f.Showing("Canvas/Home"));  // reloaded
    EXPECT_EQ(Service().showing(), "video");
    // The card is still up after 2.5 s and gone after 3.1 s, so its clock has run on across the
    // reload instead of starting again.
    f.RunFor(2.5f);
    EXPECT_TRUE(f.Showing("AdvertisementCard"));
    f.RunFor(0.6f);
    EXPECT_FALSE(f.Showing("AdvertisementCard"));
    EXPECT_EQ(Service().showing(), "");
    // An interstitial watched to its end is no skip video: the level stays.
    f.RunFor(4);
    EXPECT_EQ(LevelSelection::CompletedLevels, 1);
    EXPECT_FALSE(core::SceneManager::HasPendingLoad());
}

TEST(VideoPopUps, TheBackKeyClosesWhatIsUp) {
    GamePlayFixture f;
    f.WriteStage(1, 1);
    f.Open({kToday});
    ASSERT_TRUE(PopUp2::me);
    // The table holds pointers to member functions, so one loop can open each pop-up and put it
    // through the same checks.
    struct Case {
        const char* name;
        void (PopUp2::*open)();
        const char* shown;
    } cases[] = {{"failed", &PopUp2::videofailed, "VideoPopUps/VideoFailed"},
                 {"closed early", &PopUp2::videoClosed, "VideoPopUps/VideoClosed"},
                 {"loading", &PopUp2::loading_video, "VideoPopUps/LoadingVideo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (PopUp2::me.Get()->*c.open)();
        // The loading indicator appears only after a short delay; 0.2 s is enough for it and does
        // the other two no harm.
        f.RunFor(0.2f);
        EXPECT_TRUE(f.Showing(c.shown));
        EXPECT_GT(PopUp2::state, 0);
        f.PressBack();
        EXPECT_EQ(PopUp2::state, 0);
        EXPECT_FALSE(f.Showing(c.shown));
        EXPECT_FALSE(f.Showing("Canvas/Quit"));  // the home screen left the key alone
    }
    f.PressBack();  // idle: the home screen's
    EXPECT_TRUE(f.Showing("Canvas/Quit"));
}

TEST(VideoPopUps, AVideoStartingQuicklyNeverShowsTheLoadingIndicator) {
    GamePlayFixture f;
    f.WriteStage(1, 1);
    f.Open({kToday});
    ASSERT_EQ(core::Time::timeScale, 0);  // the indicator's delay runs on real time
    PopUp2::me->loading_video();
    EXPECT_EQ(PopUp2::state, 2);
    f.RunFor(0.05f);
    PopUp2::me->videoStarted();
    // Well past the indicator's delay: a pending appearance that videoStarted had failed to call
    // off would show by now.
    f.RunFor(0.5f);
    EXPECT_FALSE(f.Showing("VideoPopUps/LoadingVideo"));
    EXPECT_EQ(PopUp2::state, 0);

    // The counterpart to the quick start: with no video starting, the indicator is still hidden at
    // 0.08 s and up at 0.13 s. Without this half, an indicator that never shows would pass.
    PopUp2::me->loading_video();
    f.RunFor(0.08f);
    EXPECT_FALSE(f.Showing("VideoPopUps/LoadingVideo"));
    f.RunFor(0.05f);
    EXPECT_TRUE(f.Showing("VideoPopUps/LoadingVideo"));
}
