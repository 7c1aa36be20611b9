#include <gtest/gtest.h>

#include "ads/Ads.h"
#include "economy/Economy.h"
#include "platform/device/DesktopAdsService.h"
#include "tests/gameplay/GamePlayFixture.h"

namespace {

core::EngineOptions OnDate() {
    core::EngineOptions options;
    options.date = "2024-03-15";
    return options;
}

const std::string kToday = "LastDay=20240315";
// The cards these tests look for come without the network's first unfilled requests.
const std::string kNoGrace = std::string(device::DesktopAdsService::kGraceKey) + "=0";

// True when the scene was loaded again since `before` was its manager.
bool Reloaded(const core::Ref<GamePlayManager>& before) {
    return !before && GamePlayManager::me;
}

}  // namespace

TEST(BackKey, IgnoredDuringTheResultWaitThenAlwaysGoesHome) {
    GamePlayFixture f{OnDate()};
    f.WriteStage(2, 1);
    f.WriteStage(3, 1);
    f.Open({kToday, "CompletedLevels=1", kNoGrace});
    ASSERT_TRUE(f.Click("Canvas/Home/PlayButton"));
    f.CloseAd();
    GamePlayFixture::Enemies()[0]->SendMessage("Down");
    core::Ref<GamePlayManager> manager = GamePlayManager::me;

    f.PressBack();  // inside the 1 s before the win panel
    EXPECT_FALSE(core::SceneManager::HasPendingLoad());
    f.Frames(1);
    EXPECT_TRUE(manager);

    f.RunFor(1.1f);
    ASSERT_TRUE(f.Showing("Canvas/LevelComplete"));
    manager->ShowQuit();  // a panel up does not change where the key goes after a result
    f.PressBack();
    EXPECT_TRUE(Reloaded(manager));
    EXPECT_TRUE(f.Showing("Canvas/Home"));
    EXPECT_EQ(LevelSelection::CurrentLevel, 3);
    EXPECT_TRUE(f.Showing("AdvertisementCard"));  // going home asks for an interstitial
}

TEST(BackKey, BelongsToAVideoPopUpWhileOneIsUp) {
    GamePlayFixture f{OnDate()};
    f.WriteStage(1, 1);
    f.Open({kToday});
    ASSERT_TRUE(f.Click("Canvas/Home/PlayButton"));
    f.CloseAd();
    core::Ref<GamePlayManager> manager = GamePlayManager::me;
    ASSERT_TRUE(PopUp2::me);

    PopUp2::me->videofailed();
    EXPECT_TRUE(f.Showing("VideoPopUps/VideoFailed"));
    f.PressBack();  // closes the dialog, nothing else
    EXPECT_EQ(PopUp2::state, 0);
    EXPECT_FALSE(f.Showing("VideoPopUps/VideoFailed"));
    EXPECT_TRUE(manager);
    EXPECT_TRUE(f.Showing("Canvas/PlayScreen"));

    f.PressBack();  // now the level's: during play it goes home
    EXPECT_TRUE(Reloaded(manager));
    EXPECT_TRUE(f.Showing("Canvas/Home"));
}

TEST(BackKey, HomeScreenClosesItsPanelsInOrder) {
    GamePlayFixture f{OnDate()};
    f.WriteStage(1, 1);
    f.Open({kNoGrace});  // the first ever load: the daily reward is due
    ASSERT_TRUE(f.Showing("Canvas/DailyReward"));
    const int coins = CurrencyManager::Value;
    const int dayOne = GamePlayManager::me->dailyRewardAmount.at(0);

    f.PressBack();  // claims the reward
    EXPECT_FALSE(f.Showing("Canvas/DailyReward"));
    EXPECT_EQ(CurrencyManager::Value, coins + dayOne);
    EXPECT_EQ(core::PreferencesStore::GetInt("ActiveDay", 0), 2);
    EXPECT_EQ(core::PreferencesStore::GetInt("HasDailyReward", -1), 0);

    f.PressBack();  // on the bare home screen: the quit prompt
    EXPECT_TRUE(f.Showing("Canvas/Quit"));
    f.PressBack();
    EXPECT_FALSE(f.Showing("Canvas/Quit"));

    ASSERT_TRUE(f.Click("Canvas/Home/SettingsButton"));
    EXPECT_TRUE(f.Showing("Canvas/Settings"));
    f.PressBack();
    EXPECT_FALSE(f.Showing("Canvas/Settings"));
    EXPECT_TRUE(f.Showing("Canvas/Home"));

    ASSERT_TRUE(f.Click("Canvas/Home/PlayButton"));
    core::Time::timeScale = 0.2f;  // paused in the middle of a slow motion
    ASSERT_TRUE(f.Click("Canvas/PlayScreen/PauseButton"));
    EXPECT_TRUE(GamePlayManager::isPaused);
    EXPECT_TRUE(f.Showing("Canvas/Pause"));
    EXPECT_FALSE(f.Showing("Canvas/PlayScreen"));
    // The world stands still behind the panel.
    EXPECT_EQ(core::Time::timeScale, 0);
    const float before = core::Time::time;
    f.game().RunFor(1);
    EXPECT_EQ(core::Time::time, before);
    core::Time::timeScale = 0.3f;  // an arrow in flight lands and starts its slow motion
    f.game().Frames(1);
    EXPECT_EQ(core::Time::timeScale, 0) << "still paused";
    f.PressBack();  // resumes
    EXPECT_FALSE(GamePlayManager::isPaused);
    EXPECT_FALSE(f.Showing("Canvas/Pause"));
    EXPECT_TRUE(f.Showing("Canvas/PlayScreen"));
    EXPECT_FLOAT_EQ(core::Time::timeScale, 0.3f) << "the newer scale";
    EXPECT_TRUE(f.Showing("AdvertisementCard"));  // resuming asks for an interstitial
}

TEST(BackKey, DeclinesTheRatePromptAndThenChecksTheDailyReward) {
    GamePlayFixture f{OnDate()};
    f.WriteStage(6, 1);
    f.Open({"CompletedLevels=5", "LastDay=20240314"});
    // Never on the first load of a run: the daily reward comes first.
    EXPECT_FALSE(f.Showing("Canvas/RateUs"));
    ASSERT_TRUE(f.Showing("Canvas/DailyReward"));
    ASSERT_TRUE(f.Click("Canvas/DailyReward/Panel/CloseButton"));  // not claimed: it waits

    core::SceneManager::LoadScene("GamePlay");
    f.Frames(2);
    ASSERT_TRUE(f.Showing("Canvas/RateUs"));
    EXPECT_FALSE(f.Showing("Canvas/DailyReward"));
    f.PressBack();
    EXPECT_FALSE(f.Showing("Canvas/RateUs"));
    EXPECT_EQ(core::PreferencesStore::GetInt("Target", 0), 10);
    EXPECT_EQ(core::PreferencesStore::GetInt("Rated", -1), 0);
    EXPECT_TRUE(f.Showing("Canvas/DailyReward"));  // the unclaimed reward of today
}
