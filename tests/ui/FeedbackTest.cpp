// Tap feedback, attention cues and the safe-area fit, all with the world frozen.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/MotionGame.h"
#include "ui/UiMotion.h"

namespace {

constexpr const char* kButton = "Canvas/Button";
// The middle of the 540 by 960 screen, where the centred button lies.
constexpr core::Vector2 kOnButton{270, 480};

// The fields come in as a copy and only gain the type, so a case can set any of them, even
// enabled. The effects node is added next to the canvas, not under it.
core::Json ButtonScene(core::Json tapOnClick) {
    tapOnClick["type"] = "TapOnClick";
    core::Json button = CentredNode("Button", {0, 0}, {300, 150},
                                    {ImageComponent(), {{"type", "Button"}}, tapOnClick});
    button["scale"] = {1.3, 1.3, 1.3};  // a size of its own, to see whether a press changes it
    core::Json objects = MotionCanvas({button});
    objects.push_back(audio_tests::EffectsNode());
    return objects;
}

// Counts only the one-shots that play the tap clip, so another sound effect does not disturb the
// number.
size_t TapsPlayed() {
    const auto& shots = audio_tests::AudioGame::Sound().recentOneShots();
    return std::count_if(shots.begin(), shots.end(), [](const auto& shot) {
        return shot.clip == audio_tests::ClipPath(AudioManager::SOUND::tap);
    });
}

}  // namespace

TEST(TapOnClickTest, PulsesAndClicksUnlessSetToOnlyOneOrSwitchedOff) {
    struct Case {
        const char* name;
        core::Json fields;
        size_t taps;
        bool pulses;
    };
    const Case cases[] = {
        {"plain", core::Json::object(), 1, true},
        {"onlySound", {{"onlySound", true}}, 1, false},
        {"onlyAnimation", {{"onlyAnimation", true}}, 0, true},
        {"switched off", {{"enabled", false}}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotionGame game(ButtonScene(c.fields));
        ASSERT_TRUE(game.loaded());
        game.Frames(1);
        auto& tap = UiGame::Get<TapOnClick>(kButton);
        game.Tap(kOnButton);
        EXPECT_EQ(TapsPlayed(), c.taps);

        // 0.2 s down to 0.9, 0.2 s up to 1.1, 0.2 s back to 1: 13 frames each at 1/64 s.
        float smallest = MotionGame::Scale(kButton), largest = smallest;
        // The count starts at 2, so these 37 frames end on 39, which is 3 × 13. The pulse has to
        // be busy before each of them and done after the last.
        for (int frame = 2; frame < 39; ++frame) {
            EXPECT_EQ(tap.isBusy, c.pulses) << "frame " << frame;
            game.Frames(1);
            smallest = std::min(smallest, MotionGame::Scale(kButton));
            largest = std::max(largest, MotionGame::Scale(kButton));
        }
        EXPECT_FALSE(tap.isBusy);
        if (c.pulses) {
            // Both turning points are met exactly although 0.2 s is 12.8 frames: each leg stops at
            // its target and does not run on for the rest of its 13th frame.
            EXPECT_FLOAT_EQ(smallest, 0.9f);
            EXPECT_FLOAT_EQ(largest, 1.1f);
            // The pulse works in absolute scales, so it leaves the button at 1 and not at the 1.3
            // the scene gave it.
            EXPECT_EQ(MotionGame::Scale(kButton), 1);
        } else {
            // Without a pulse the scale is not written at all, and the scene's 1.3 stays.
            EXPECT_EQ(smallest, 1.3f);
            EXPECT_EQ(largest, 1.3f);
        }
    }
}

TEST(TapOnClickTest, APressDuringAPulseRestartsItFromOne) {
    MotionGame game(ButtonScene(core::Json::object()));
    ASSERT_TRUE(game.loaded());
    game.Tap(kOnButton);
    // 20 frames are at least 7 into the rise from 0.9 to 1.1. At an even pace a pulse that simply
    // went on would already be above 1, so a scale below 1 can only come from a restart.
    game.Frames(20);  // growing again
    game.Tap(kOnButton);
    EXPECT_LT(MotionGame::Scale(kButton), 1) << "shrinking from 1 again";
    EXPECT_EQ(TapsPlayed(), 2u);
}

namespace {
// The cue type is a parameter, so both kinds of cue share one scene. The node stands 100 units off
// the centre, which makes a jump to the middle of the canvas show up as an offset.
core::Json CueScene(const std::string& cue, int displacement, int speed) {
    return MotionCanvas({CentredNode(
        "Cue", {100, 0}, {200, 200},
        {ImageComponent(), {{"type", cue}, {"displacement", displacement}, {"speed", speed}}})});
}
constexpr const char* kCue = "Canvas/Cue";
float Offset(const core::Vector3& rest) {
    return UiGame::Object(kCue).transform().localPosition().x - rest.x;
}
}  // namespace

TEST(AttansionTest, AShakeOfTwentyAtSpeedHundredLastsOnePointZeroEightSecondsAndEndsInPlace) {
    MotionGame game(CueScene("Attansion", 20, 100));
    ASSERT_TRUE(game.loaded());
    game.Frames(1);
    // The rest position has to be read before Create() starts the shake, since the offsets are
    // measured from it.
    const core::Vector3 rest = UiGame::Object(kCue).transform().localPosition();
    UiGame::Get<Attansion>(kCue).Create();

    // Frames of 0.01 s: one unit a frame, 5.4 × 20 = 108 units in all.
    constexpr float kFrame = 0.01f;
    float smallest = 0, largest = 0;
    // The legs run from 0 to -20, 16, -12, 6 and back to 0, which is 20 + 36 + 28 + 18 + 6 = 108
    // units. 107 frames therefore leave the cue one unit short of its rest.
    for (int frame = 1; frame < 108; ++frame) {
        game.Frames(1, kFrame);
        smallest = std::min(smallest, Offset(rest));
        largest = std::max(largest, Offset(rest));
    }
    EXPECT_FLOAT_EQ(smallest, -20);
    EXPECT_FLOAT_EQ(largest, 16);  // 0.8 d; then -0.6 d and 0.3 d
    EXPECT_NE(Offset(rest), 0) << "still shaking after 1.07 s";
    game.Frames(1, kFrame);
    // An exact comparison: the shake ends on the stored position itself, not on a sum of steps
    // that may carry rounding. The 20 frames after it show that it does not start again.
    EXPECT_EQ(UiGame::Object(kCue).transform().localPosition(), rest);
    game.Frames(20, kFrame);
    EXPECT_EQ(UiGame::Object(kCue).transform().localPosition(), rest);
}

TEST(AttansionTest, TouchingTheShakingObjectStopsItInPlace) {
    MotionGame game(CueScene("Attansion", 20, 100));
    ASSERT_TRUE(game.loaded());
    game.Frames(1);
    const core::Vector3 rest = UiGame::Object(kCue).transform().localPosition();
    UiGame::Get<Attansion>(kCue).Create();
    game.Frames(10);
    ASSERT_NE(Offset(rest), 0);
    // The press has to land on the cue where it is now, about 15 units left of its rest, so the
    // position is read at this moment. A press without a release is enough to end the shake, and
    // the cue returns to its rest within one frame.
    core::Input::Push({core::InputEvent::Type::PointerDown, MotionGame::Position(kCue), {}, {}});
    game.Frames(1);
    EXPECT_EQ(UiGame::Object(kCue).transform().localPosition(), rest);
    game.Frames(30);
    EXPECT_EQ(UiGame::Object(kCue).transform().localPosition(), rest);
}

TEST(DirectionAttansionTest, EasesOutSnapsBackAtDoubleSpeedAndHoldsWhenSwitchedOff) {
    MotionGame game(CueScene("DirectionAttansion", 10, 64));  // one unit a frame out, two back
    ASSERT_TRUE(game.loaded());
    const core::Vector3 rest = UiGame::Object(kCue).transform().localPosition();
    std::vector<float> offsets;
    for (int frame = 0; frame < 17; ++frame) {
        game.Frames(1);
        offsets.push_back(Offset(rest));
    }
    // Reaching 10 turns the cue round, but reaching 0 does not: it takes one more step of 2 to -2
    // and sets out again from there. Speed 64 at 64 frames a second gives whole units, so the
    // floats can be compared exactly.
    EXPECT_EQ(offsets, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 8, 6, 4, 2, 0, -2, -1}));

    // Switching off neither resets the offset nor the direction. The cue waits at -1, and the
    // first frame after switching on takes the next outward step to 0.
    UiGame::Get<DirectionAttansion>(kCue).SetEnabled(false);
    game.Frames(10);
    EXPECT_EQ(Offset(rest), -1);
    UiGame::Get<DirectionAttansion>(kCue).SetEnabled(true);
    game.Frames(1);
    EXPECT_EQ(Offset(rest), 0);
}

TEST(SafeAreaTest, KeepsToTheSafeAreaAlongTheLongSideOnly) {
    core::EngineOptions notch;
    notch.notch = true;  // portrait 540x960, 3 % at the bottom and 6 % at the top cut off
    MotionGame game(MotionCanvas({StretchedNode("Safe", {{{"type", "SafeArea"}}})}), true, notch);
    ASSERT_TRUE(game.loaded());
    game.Frames(1);
    auto corners = Corners("Canvas/Safe");
    // Corner 0 is the bottom left and corner 2 the top right. Of 960, 3 % is 28.8 and 6 % off the
    // top leaves 902.4, while the width stays whole.
    EXPECT_NEAR(corners[0].x, 0, 1e-3f);
    EXPECT_NEAR(corners[0].y, 28.8f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 540, 1e-3f);
    EXPECT_NEAR(corners[2].y, 902.4f, 1e-3f);

    struct Case {
        int width, height;
        core::Rect safe;
        core::Rect expected;  // x, y, right, top
    };
    const Case cases[] = {
        {960,
         540,
         {40, 20, 880, 500},
         {40, 0, 920, 540}},  // landscape: the sides count, not top and bottom
        {540,
         960,
         {20, 30, 500, 870},
         {0, 30, 540, 900}},  // portrait: top and bottom count, not the sides
    };
    // The same object goes through both sizes, so this also shows that the fit follows a screen
    // that changes while the game runs. In landscape the right edge is 40 + 880 = 920, in portrait
    // the top is 30 + 870 = 900.
    for (const Case& c : cases) {
        core::Screen::SetSize(c.width, c.height, &c.safe);
        game.Frames(1);
        corners = Corners("Canvas/Safe");
        SCOPED_TRACE(c.width);
        EXPECT_NEAR(corners[0].x, c.expected.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.expected.y, 1e-3f);
        EXPECT_NEAR(corners[2].x, c.expected.width, 1e-3f);
        EXPECT_NEAR(corners[2].y, c.expected.height, 1e-3f);
    }
}
