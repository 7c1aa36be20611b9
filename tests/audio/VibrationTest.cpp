// Vibration: one throttle in front of the system vibrator, the setting that
// switches it off, and the desktop stand-in behind the bridge.
#include <gtest/gtest.h>

#include "tests/audio/AudioScenes.h"
#include "tests/audio/RecordingBridge.h"

using audio_tests::AudioGame;
using audio_tests::RecordingBridge;

namespace {

// Puts the recording bridge in place before the game starts and keeps a share of it, so the tests
// can read what reached the vibrator. Most of them are about time: they move the game's clock with
// RunFor and count the requests that got through.
class Vibrating : public ::testing::Test {
protected:
    void SetUp() override {
        device::AndroidBridge::Install(bridge);
        game.WriteScene("Empty", {});
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.LoadScene("Empty"));
    }
    // The installed bridge is global. Without this, later tests such as DesktopVibration would
    // still talk to the recorder.
    void TearDown() override { device::AndroidBridge::Install(nullptr); }
    // Vibrations that reached the vibrator, by their lengths.
    std::vector<int64_t> Vibrations() const {
        std::vector<int64_t> lengths;
        // Handles the form with a single length. A pattern call has a vector as its first
        // argument, on which std::get<int64_t> would throw.
        for (auto& call : bridge->vibratorCalls)
            if (call.method == "vibrate") lengths.push_back(std::get<int64_t>(call.args.at(0)));
        return lengths;
    }
    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    AudioGame game;
};

}  // namespace

TEST_F(Vibrating, AFreshInstallHasVibrationOn) {
    EXPECT_TRUE(VibrationManager::Value);
}

TEST_F(Vibrating, ARequestInTheFirstFourTenthsOfTheRunIsDropped) {
    game.RunFor(0.3f);
    VibrationManager::Request(100);
    EXPECT_TRUE(Vibrations().empty());
    // 0.3 + 0.2 = 0.5 s into the run, past the first 0.4 s.
    game.RunFor(0.2f);
    VibrationManager::Request(100);
    EXPECT_EQ(Vibrations(), std::vector<int64_t>{100});
}

TEST_F(Vibrating, ShotsCloserThanFourTenthsVibrateOnce) {
    struct Case {
        float apart;
        size_t vibrations;
    };
    for (Case c : {Case{0.3f, 1}, Case{0.5f, 2}}) {
        bridge->vibratorCalls.clear();
        // Longer than the throttle, so the last request of the previous pass cannot swallow the
        // first one of this pass.
        game.RunFor(1);
        VibrationManager::Request(100);
        game.RunFor(c.apart);
        VibrationManager::Request(200);
        EXPECT_EQ(Vibrations().size(), c.vibrations) << c.apart << " s apart";
        EXPECT_EQ(Vibrations().front(), 100);
    }
}

TEST_F(Vibrating, ADroppedRequestDoesNotPostponeTheNext) {
    game.RunFor(1);
    VibrationManager::Request(100);
    game.RunFor(0.3f);
    VibrationManager::Request(100);  // dropped, not delayed
    game.RunFor(0.15f);
    // 0.3 + 0.15 = 0.45 s after the accepted request, so it passes. Had the dropped one restarted
    // the throttle, only 0.15 s would count and this would be lost.
    VibrationManager::Request(300);
    EXPECT_EQ(Vibrations(), (std::vector<int64_t>{100, 300}));
    game.RunFor(1);
    EXPECT_EQ(Vibrations().size(), 2u);
}

TEST_F(Vibrating, WithVibrationOffNothingReachesTheService) {
    core::PreferencesStore::SetInt("Vibration", 0);
    // The preference was written straight to the store, so the value already held has to be
    // forgotten before the stored 0 counts.
    core::PersistedBase::ForgetAll();
    // Gets past the throttle, so that only the setting can be what stops the request.
    game.RunFor(1);
    VibrationManager::Request(100);
    EXPECT_FALSE(VibrationManager::Value);
    EXPECT_EQ(bridge->serviceLookups, 0);
    EXPECT_TRUE(bridge->vibratorCalls.empty());
}

TEST_F(Vibrating, TheServiceIsLookedUpOnceAndKept) {
    // Vibration is called directly, without VibrationManager's throttle, so calls with no time
    // between them all arrive.
    Vibration::Create(100);
    Vibration::Create({0, 50, 20, 50}, -1);
    Vibration::Cancel();
    EXPECT_TRUE(Vibration::HasVibrator());
    EXPECT_EQ(bridge->serviceLookups, 1);
    // HasVibrator adds no call to the record: the three are the two Create calls and Cancel.
    ASSERT_EQ(bridge->vibratorCalls.size(), 3u);
    EXPECT_EQ(bridge->vibratorCalls[1].method, "vibrate");
    EXPECT_EQ(std::get<std::vector<int64_t>>(bridge->vibratorCalls[1].args.at(0)),
              (std::vector<int64_t>{0, 50, 20, 50}));
    // The types matter as much as the values: Android's vibrate takes the pattern as 64-bit
    // numbers and the repeat index as a 32-bit one.
    EXPECT_EQ(std::get<int32_t>(bridge->vibratorCalls[1].args.at(1)), -1);
    EXPECT_EQ(bridge->vibratorCalls[2].method, "cancel");
    EXPECT_TRUE(bridge->vibratorCalls[2].args.empty());
}

TEST(DesktopVibration, ARequestReachesTheDesktopVibratorAndIsLogged) {
    AudioGame game;
    ASSERT_TRUE(game.Start());
    // The log level is global, so it is saved here and put back after the capture. The vibrator's
    // lines need Info to show up.
    core::LogLevel level = core::Log::Level();
    core::Log::SetLevel(core::LogLevel::Info);
    core::Log::StartCapture();
    Vibration::Create(100);
    Vibration::Create({0, 10, 10, 10}, 1);
    Vibration::Cancel();
    std::string log = core::Log::StopCapture();
    core::Log::SetLevel(level);
    EXPECT_NE(log.find("vibrate 100 ms"), std::string::npos) << log;
    EXPECT_NE(log.find("vibrate pattern [0, 10, 10, 10] ms, repeat from 1"), std::string::npos)
        << log;
    EXPECT_NE(log.find("vibration cancelled"), std::string::npos) << log;
    // A call the desktop vibrator does not know would leave this text in the log.
    EXPECT_EQ(log.find("no method"), std::string::npos) << log;
    EXPECT_EQ(log.find("stand-in"), std::string::npos) << log;
}
