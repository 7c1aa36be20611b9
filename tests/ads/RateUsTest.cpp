/*
 * Checks when the rating dialog shows, how its saved counter moves and what sharing sends to
 * Android. The fixture opens the game on a fixed date and finds its one RateUs, which the tests
 * drive by direct calls, by method name and by clicks on the dialog. The counter is read from the
 * preferences store, where it outlasts the dialog.
 */
#include <gtest/gtest.h>

#include "ads/RateUs.h"
#include "platform/device/AndroidBridge.h"
#include "tests/gameplay/GamePlayFixture.h"
#include "tests/gameplay/ShareRecorder.h"

namespace {

const std::string kDialog = "Canvas/RateGame/Dialog";

class RateGame : public testing::Test {
protected:
    void SetUp() override {
        core::EngineOptions options;
        // The same day as LastDay below, so the result does not depend on the day the tests run.
        options.date = "2024-03-15";
        f_ = std::make_unique<GamePlayFixture>(options);
        f_->WriteStage(1, 1);
        f_->Open({"LastDay=20240315"});  // no daily reward in the way
        auto found = core::GameObject::FindObjectsOfType<RateUs>();
        ASSERT_EQ(found.size(), 1u);
        rate_ = found[0];
    }
    // The bridge is global and would outlive the test; this runs after a failed test too.
    void TearDown() override { device::AndroidBridge::Install(nullptr); }

    // -1 tells a counter that was never written from one that is 0.
    int Counter() const { return core::PreferencesStore::GetInt("Rate", -1); }
    bool Shown() const { return GamePlayFixture::Showing(kDialog); }
    // Check once; true when that call showed the dialog (which is then closed again).
    bool CheckShows() {
        rate_->Check();
        const bool shown = Shown();
        // Cancel closes the dialog without touching the counter, so repeated checks count only the
        // showings.
        rate_->Cancel();
        return shown;
    }

    std::unique_ptr<GamePlayFixture> f_;
    RateUs* rate_ = nullptr;
};

}  // namespace

TEST_F(RateGame, ChecksShowTheThirdTimeInARunThenEverySixth) {
    std::vector<int> shownAt;
    for (int call = 1; call <= 15; ++call)
        if (CheckShows()) shownAt.push_back(call);
    EXPECT_EQ(shownAt, (std::vector<int>{3, 9, 15}));
    // Each of the three showings raised the counter by one.
    EXPECT_EQ(Counter(), 3);
}

TEST_F(RateGame, TheCounterRisesWithShowAndRateFallsWithLaterAndEndsTheChecksAtFive) {
    rate_->Show();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Counter(), 1);
    ASSERT_TRUE(f_->Click(kDialog + "/Panel/LaterButton"));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Counter(), 0);
    rate_->Later();  // never below 0
    EXPECT_EQ(Counter(), 0);

    // Show adds 1 and RateNow 2, up to a limit of 5. From 0 that gives 1, 3, 4, then 4 + 2 held at
    // 5, and a further Show stays there.
    const std::pair<const char*, int> steps[] = {{"Show", 1},    {"RateNow", 3}, {"Show", 4},
                                                 {"RateNow", 5}, {"Show", 5},    {"Cancel", 5}};
    for (const auto& [step, counter] : steps) {
        SCOPED_TRACE(step);
        rate_->CallMethod(step);
        EXPECT_EQ(Counter(), counter);
    }
    EXPECT_FALSE(Shown());
    // Twelve checks cover both the third and the ninth, where the dialog would show if the counter
    // had not ended it.
    for (int call = 0; call < 12; ++call) EXPECT_FALSE(CheckShows());
}

TEST_F(RateGame, TheDialogButtonsCloseIt) {
    for (const char* button : {"RateNowButton", "CloseButton"}) {
        SCOPED_TRACE(button);
        rate_->Show();
        const int counter = Counter();
        ASSERT_TRUE(f_->Click(kDialog + "/Panel/" + button));
        EXPECT_FALSE(Shown());
        // The counter goes 0, 1, 3 for the first button and 4, 4 for the second, so the limit of 5
        // never hides the 2 that RateNow adds.
        EXPECT_EQ(Counter(), std::string(button) == "RateNowButton" ? counter + 2 : counter);
    }
}

TEST_F(RateGame, OneShareUntilTheGameHasFocusAgainWithoutAChooser) {
    auto android = std::make_shared<gameplay_tests::ShareRecorder>();
    device::AndroidBridge::Install(android);
    rate_->Show();
    ASSERT_TRUE(f_->Click(kDialog + "/Panel/ShareButton"));
    // A second share before the game has focus again must add nothing to the recorded calls.
    rate_->Share();
    const std::vector<std::string> share = {
        "new Intent()",
        "intent.setAction(Intent.ACTION_SEND)",
        "intent.setType(text/plain)",
        "intent.putExtra(Intent.EXTRA_SUBJECT, Archery)",
        "intent.putExtra(Intent.EXTRA_TEXT, Download this amazing game here "
        "https://play.google.com/store/apps/details?id=com.archery.game&hl=en)",
        "Player.currentActivity",
        "activity.startActivity(intent)",
    };
    EXPECT_EQ(android->calls, share);

    // Regaining focus means the player is back from the share, which allows the next one.
    core::World::Current().BroadcastFocus(true);
    rate_->Share();
    EXPECT_EQ(android->Started(), 2);
}
