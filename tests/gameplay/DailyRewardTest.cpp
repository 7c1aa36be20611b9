/*
 * Drives the home screen's daily reward, rate prompt and share button through real clicks, then
 * checks the panels, the coin balance and the stored preferences. HomeScreen supplies a game on a
 * fixed date, and its Reload loads the scene again within the same run, which is how the tests
 * tell a first load from a later one. LastDay, ActiveDay and HasDailyReward carry the reward's
 * state between loads, and Target and Rated carry the prompt's. The share tests replace the static
 * device bridge or clipboard and put both back afterwards.
 */
#include <gtest/gtest.h>

#include "economy/Economy.h"
#include "platform/device/AndroidBridge.h"
#include "platform/ui/Image.h"
#include "tests/gameplay/GamePlayFixture.h"
#include "tests/gameplay/ShareRecorder.h"

namespace {

// A day number from 1 to 7 completes the path of a tile.
const std::string kDays = "Canvas/DailyReward/Panel/Days/Day";
const std::string kToday = "LastDay=20240315";

// LastDay holds such a date as one number, year * 10000 + month * 100 + day: 2024-03-15 becomes
// 20240315.
core::EngineOptions OnDate() {
    core::EngineOptions options;
    options.date = "2024-03-15";
    return options;
}

// A fixture on 15 March 2024 with a one-enemy stage for every level the tests reach.
struct HomeScreen {
    GamePlayFixture f{OnDate()};
    // The highest count a test sets is 11 completed levels, which makes level 12 the next to play.
    HomeScreen() {
        for (int level = 1; level <= 12; ++level) f.WriteStage(level, 1);
    }
    // LoadScene only requests the load, and the frames carry it out. The store and the static
    // values stay, so the game sees a later load of the same run.
    void Reload() {
        core::SceneManager::LoadScene("GamePlay");
        f.Frames(2);
    }
};

// 0 claimed, 1 today, 2 to come; -1 for a look that is none of them.
int LookOf(int day) {
    // The look is told by the sprite's path: its index in the manager's itemStates is the result.
    // The tile must exist.
    auto* image = GamePlayFixture::Find(kDays + std::to_string(day))->GetComponent<ui::Image>();
    const auto& looks = GamePlayManager::me->itemStates;
    for (size_t i = 0; i < looks.size(); ++i)
        if (image->sprite.path == looks[i].path) return static_cast<int>(i);
    return -1;
}

bool Ticked(int day) {
    return GamePlayFixture::Showing(kDays + std::to_string(day) + "/Tick");
}

// The default of -1 keeps a key that was never written apart from a stored 0.
int Pref(const char* key) {
    return core::PreferencesStore::GetInt(key, -1);
}

}  // namespace

// The last case also shows that a gap of 14 days does not restart the cycle: day 7 is still due,
// and claiming it wraps ActiveDay round to 1.
TEST(DailyReward, ThePanelShowsTheCycleAndTheClaimPaysAndAdvancesIt) {
    struct Case {
        std::vector<std::string> prefs;
        int today;
        int next;
    };
    // The first ever load (nothing stored yet), the middle of a cycle, its last day.
    const Case cases[] = {{{}, 1, 2},
                          {{"LastDay=20240314", "ActiveDay=4"}, 4, 5},
                          {{"LastDay=20240301", "ActiveDay=7"}, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.today));
        HomeScreen home;
        home.f.Open(c.prefs);
        ASSERT_TRUE(home.f.Showing("Canvas/DailyReward"));
        EXPECT_FALSE(home.f.Showing("Canvas/RateUs"));
        for (int day = 1; day <= 7; ++day) {
            SCOPED_TRACE("tile " + std::to_string(day));
            // With day 4 due, tiles 1 to 3 look claimed and carry a tick, tile 4 is today's, and
            // tiles 5 to 7 are still to come.
            EXPECT_EQ(LookOf(day), day < c.today ? 0 : day == c.today ? 1 : 2);
            EXPECT_EQ(Ticked(day), day < c.today);
        }
        // The date is stored when the panel opens, before any claim, so LastDay alone cannot tell
        // whether the reward was taken; HasDailyReward does that.
        EXPECT_EQ(Pref("LastDay"), 20240315);

        const int coins = CurrencyManager::Value;
        // The amounts count from zero, so day 7 is paid from index 6.
        const int amount = GamePlayManager::me->dailyRewardAmount.at(c.today - 1);
        ASSERT_TRUE(home.f.Click("Canvas/DailyReward/Panel/ClaimButton"));
        EXPECT_FALSE(home.f.Showing("Canvas/DailyReward"));
        // The whole amount is in the balance at once, while the coins are still flying.
        EXPECT_EQ(CurrencyManager::Value, coins + amount);
        EXPECT_EQ(Pref("ActiveDay"), c.next);
        EXPECT_EQ(Pref("HasDailyReward"), 0);
        // The coins fly to the counter.
        ShowCoinAdded* flight = ShowCoinAdded::me();
        ASSERT_TRUE(flight);
        EXPECT_TRUE(flight->playing());
        EXPECT_EQ(flight->endPoint(),
                  core::GameObject::FindObjectOfType<CurrencyManager>()->transform().position());

        home.Reload();  // once a day
        EXPECT_FALSE(home.f.Showing("Canvas/DailyReward"));
        EXPECT_EQ(CurrencyManager::Value, coins + amount);
    }
}

TEST(DailyReward, AnUnclaimedRewardOpensAgainTheSameDay) {
    HomeScreen home;
    home.f.Open({"LastDay=20240314", "ActiveDay=3"});
    ASSERT_TRUE(home.f.Click("Canvas/DailyReward/Panel/CloseButton"));
    EXPECT_FALSE(home.f.Showing("Canvas/DailyReward"));
    EXPECT_EQ(Pref("HasDailyReward"), 1);

    home.Reload();
    ASSERT_TRUE(home.f.Showing("Canvas/DailyReward"));
    EXPECT_EQ(LookOf(3), 1);
    EXPECT_EQ(Pref("ActiveDay"), 3);
}

// The stored day, the 16th, lies after the game's date, the 15th. HasDailyReward=0 rules out an
// unclaimed reward, which would open the panel for another reason.
TEST(DailyReward, ADateSetBackwardsGivesNothing) {
    HomeScreen home;
    home.f.Open({"LastDay=20240316", "HasDailyReward=0"});
    EXPECT_FALSE(home.f.Showing("Canvas/DailyReward"));
    EXPECT_EQ(Pref("HasDailyReward"), 0);
}

TEST(RatePrompt, DeclinedItReturnsFiveLevelsOnAndRatedItNeverReturns) {
    HomeScreen home;
    home.f.Open({kToday, "CompletedLevels=5"});
    EXPECT_FALSE(home.f.Showing("Canvas/RateUs"));  // never on a run's first load

    home.Reload();
    ASSERT_TRUE(home.f.Showing("Canvas/RateUs"));
    ASSERT_TRUE(home.f.Click("Canvas/RateUs/Panel/LaterButton"));
    EXPECT_FALSE(home.f.Showing("Canvas/RateUs"));
    EXPECT_EQ(Pref("Target"), 10);
    EXPECT_EQ(Pref("Rated"), 0);

    // Nine is the last count below the Target of 10 set by declining at 5; ten then meets it.
    LevelSelection::CompletedLevels = 9;
    home.Reload();
    EXPECT_FALSE(home.f.Showing("Canvas/RateUs"));

    LevelSelection::CompletedLevels = 10;
    core::PreferencesStore::SetInt("LastDay", 20240314);  // and a reward is due today
    home.Reload();
    ASSERT_TRUE(home.f.Showing("Canvas/RateUs"));
    EXPECT_FALSE(home.f.Showing("Canvas/DailyReward"));  // one prompt at a time
    ASSERT_TRUE(home.f.Click("Canvas/RateUs/Panel/RateButton"));
    EXPECT_FALSE(home.f.Showing("Canvas/RateUs"));
    EXPECT_EQ(Pref("Rated"), 1);
    EXPECT_EQ(Pref("Target"), 10);
    EXPECT_TRUE(home.f.Showing("Canvas/DailyReward"));  // the daily check follows the prompt

    // Rating left Target at 10, so 11 is past it and only Rated keeps the prompt away.
    LevelSelection::CompletedLevels = 11;
    home.Reload();
    EXPECT_FALSE(home.f.Showing("Canvas/RateUs"));
}

class Share : public testing::Test {
protected:
    // The bridge and the clipboard are static and would leak into the next test. The clipboard
    // function may also hold a reference to a local of the test body, which has ended by now.
    void TearDown() override {
        device::AndroidBridge::Install(nullptr);
        device::AndroidBridge::SetDesktopClipboard(nullptr);
    }
    HomeScreen home;
};

TEST_F(Share, OneShareSheetUntilTheGameHasFocusAgain) {
    auto android = std::make_shared<gameplay_tests::ShareRecorder>();
    device::AndroidBridge::Install(android);
    home.f.Open({kToday});

    ASSERT_TRUE(home.f.Click("Canvas/Home/ShareButton"));
    ASSERT_TRUE(home.f.Click("Canvas/Home/ShareButton"));  // the sheet is still up
    // Two clicks have been made, so comparing the whole list also proves that the second added no
    // call.
    const std::vector<std::string> sheet = {
        "new Intent()",
        "intent.setAction(Intent.ACTION_SEND)",
        "intent.setType(text/plain)",
        "intent.putExtra(Intent.EXTRA_SUBJECT, Archery)",
        "intent.putExtra(Intent.EXTRA_TEXT, Download this amazing game here "
        "https://play.google.com/store/apps/details?id=com.archery.game)",
        "Player.currentActivity",
        "Intent.createChooser(intent, Share via ...)",
        "activity.startActivity(chooser)",
    };
    EXPECT_EQ(android->calls, sheet);

    // Losing the focus does not allow another share; only gaining it does, so the count stays at
    // 1.
    core::World::Current().BroadcastFocus(false);
    ASSERT_TRUE(home.f.Click("Canvas/Home/ShareButton"));
    EXPECT_EQ(android->Started(), 1);
    core::World::Current().BroadcastFocus(true);  // back from the sheet
    ASSERT_TRUE(home.f.Click("Canvas/Home/ShareButton"));
    EXPECT_EQ(android->Started(), 2);
}

// With no bridge installed, the share takes the desktop way. The StorePageAddress preference
// replaces the start of the link, and the game's id is appended to it.
TEST_F(Share, OnADesktopTheLinkGoesToTheClipboardWithAToast) {
    std::vector<std::string> copied;
    device::AndroidBridge::SetDesktopClipboard([&](const std::string& text, std::string&) {
        copied.push_back(text);
        return true;
    });
    home.f.Open({kToday, "StorePageAddress=https://store.example/app?id="});
    ASSERT_TRUE(home.f.Click("Canvas/Home/ShareButton"));
    EXPECT_EQ(copied,
              std::vector<std::string>{
                  "Download this amazing game here https://store.example/app?id=com.archery.game"});
    EXPECT_TRUE(home.f.Showing("Canvas/Toast"));
    EXPECT_EQ(home.f.TextOf("Canvas/Toast"), "Link copied to the clipboard");

    // A run without a window reaches no clipboard, and says so.
    device::AndroidBridge::SetDesktopClipboard(nullptr);
    core::World::Current().BroadcastFocus(true);
    ASSERT_TRUE(home.f.Click("Canvas/Home/ShareButton"));
    home.f.RunFor(2.6f);
    EXPECT_EQ(home.f.TextOf("Canvas/Toast"), "Could not copy the link");
}
