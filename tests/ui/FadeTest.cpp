// Fades, pops and highlights: timings, holds and repeats, restarts at
// activation, and that all of them run with the world frozen (the fixture
// sets the time scale to 0).
#include <gtest/gtest.h>

#include "tests/ui/MotionGame.h"
#include "ui/UiMotion.h"

namespace {

// Puts the components on a single 200 by 200 node in the middle of the canvas. The node's name has
// to stay in step with kPath, through which the tests read it back.
core::Json Element(core::Json components) {
    return MotionCanvas({CentredNode("Element", {0, 0}, {200, 200}, std::move(components))});
}
// The fade comes in as a copy, so writing the type into it leaves the caller's fields as they
// were.
core::Json Fading(core::Json graphic, core::Json fade) {
    fade["type"] = "ImageFadeOn";
    return Element({std::move(graphic), std::move(fade)});
}
const core::Json kText = {{"type", "Text"}, {"text", "Win"}, {"color", {1, 0.5, 0, 1}}};
constexpr const char* kPath = "Canvas/Element";

}  // namespace

TEST(ImageFadeOnTest, FadesInHoldsAndFadesOutOnTheImageOrElseTheLabel) {
    for (const core::Json& graphic : {ImageComponent({0.2f, 0.4f, 0.6f, 1}), kText}) {
        SCOPED_TRACE(graphic["type"].get<std::string>());
        // At max 1 and speed 4 the opacity climbs 4/64 a frame, so 8 frames give 0.5 and 16 give
        // 1. A wait of 1 holds for 64 frames, of which 63 pass before the check that the fade-out
        // has not begun.
        MotionGame game(Fading(graphic, {{"max", 1}, {"speed", 4}, {"tougle", true}, {"wait", 1}}));
        ASSERT_TRUE(game.loaded());
        // Read after activation, so its alpha is already 0. The comparison at the end puts this
        // alpha back in and so looks at red, green and blue alone.
        core::Color original = UiGame::Get<ui::Graphic>(kPath).color;
        EXPECT_EQ(MotionGame::Alpha(kPath), 0) << "activation starts transparent";
        game.Frames(8);
        EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0.5f);
        game.Frames(8);  // 0.25 s
        EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 1);
        game.Frames(63);  // the hold
        EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 1);
        game.Frames(1 + 8);  // the hold ends after 1 s, then half the fade-out
        EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0.5f);
        game.Frames(8);
        EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0);
        // A repeating fade would climb for 16 frames and then hold, and would stand at 1 after
        // these 64. The 0 is therefore not a chance dip between two pulses.
        game.Frames(64);
        EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0) << "no repeat";
        core::Color now = UiGame::Get<ui::Graphic>(kPath).color;
        EXPECT_EQ((core::Color{now.r, now.g, now.b, original.a}), original)
            << "only the opacity changes";
    }
}

TEST(ImageFadeOnTest, ARepeatingFadePulsesUntilDeactivated) {
    // max 0.5 at the default speed: 0.5 s each way, 1/64 of opacity a frame.
    for (float wait : {0.0f, 0.25f}) {
        SCOPED_TRACE(wait);
        MotionGame game(
            Fading(ImageComponent(), {{"tougle", true}, {"repeat", true}, {"wait", wait}}));
        ASSERT_TRUE(game.loaded());
        // 0.25 s at 64 frames a second is exactly 16 frames, so the cast drops nothing.
        int hold = static_cast<int>(wait * MotionGame::kFramesPerSecond);
        game.Frames(32 + hold);
        EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0.5f);
        game.Frames(32);
        EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0);
        // The hold belongs to the opaque end only. With a wait of 0.25 a hold at the transparent
        // end would use up these 16 frames and leave the opacity at 0, not 16/64 = 0.25.
        game.Frames(16);
        EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0.25f) << "fading in again";

        // Switched off halfway up, at 0.25. The 0 is checked before any further frame runs, so it
        // is the activation itself that resets the fade.
        UiGame::Object(kPath).SetActive(false);
        game.Frames(10);
        UiGame::Object(kPath).SetActive(true);
        EXPECT_EQ(MotionGame::Alpha(kPath), 0) << "a new activation starts over";
    }
}

TEST(ImageFadeOnTest, OnlyOnceLeavesLaterActivationsAlone) {
    // Reaching max takes 0.5 s at the default speed whatever max is, so a max of 1 climbs twice as
    // fast as the 0.5 in the test above: 2/64 a frame, or 0.25 after 8 frames.
    MotionGame game(Fading(ImageComponent(), {{"onlyOnce", true}, {"max", 1}}));
    ASSERT_TRUE(game.loaded());
    game.Frames(8);
    EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0.25f);
    UiGame::Object(kPath).SetActive(false);
    UiGame::Object(kPath).SetActive(true);
    EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0.25f);
    game.Frames(8);
    EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0.5f) << "the fade goes on from where it stood";
}

TEST(ImageFadePopTest, WaitsTransparentAtDoubleSizeThenShrinksWhileFadingIn) {
    // A startWait of 0.5 is 32 frames with no movement. From then on the scale is 2 minus the
    // opacity: 16 frames give 0.25 and 1.75, 32 give 0.5 and 1.5, where the default max ends both.
    MotionGame game(Element({ImageComponent(), {{"type", "ImageFadePop"}, {"startWait", 0.5}}}));
    ASSERT_TRUE(game.loaded());
    game.Frames(32);  // the start delay
    EXPECT_EQ(MotionGame::Alpha(kPath), 0);
    EXPECT_EQ(MotionGame::Scale(kPath), 2);
    game.Frames(16);
    EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0.25f);
    EXPECT_FLOAT_EQ(MotionGame::Scale(kPath), 1.75f);
    game.Frames(16);
    EXPECT_FLOAT_EQ(MotionGame::Alpha(kPath), 0.5f);
    EXPECT_FLOAT_EQ(MotionGame::Scale(kPath), 1.5f);
    game.Frames(32);
    EXPECT_FLOAT_EQ(MotionGame::Scale(kPath), 1.5f) << "stays at 2 - max";
}

TEST(PopUpEffectTest, OvershootsThenSettlesAndRestartsAtEveryActivation) {
    MotionGame game(Element({ImageComponent(), {{"type", "PopUpEffect"}}}));
    ASSERT_TRUE(game.loaded());
    // The first round tests the activation at loading, the second the one made at the end of the
    // first round. No frame runs between that activation and the check for 0.5.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(MotionGame::Scale(kPath), 0.5f);
        // 0.3 s up to 1.1 (in whole frames: 20), then 0.05 s back (4 frames).
        float largest = 0;
        // Stops one frame short of the 24 that the effect takes, so the scale must still be above
        // 1 here and exactly 1 a frame later. At an even pace 20 frames would carry it from 0.5 to
        // 1.125, so a largest value of 1.1 also shows that the top is clamped.
        for (int frame = 0; frame < 23; ++frame) {
            game.Frames(1);
            largest = std::max(largest, MotionGame::Scale(kPath));
        }
        EXPECT_FLOAT_EQ(largest, 1.1f);
        EXPECT_GT(MotionGame::Scale(kPath), 1);
        game.Frames(1);
        EXPECT_EQ(MotionGame::Scale(kPath), 1);
        game.Frames(10);
        EXPECT_EQ(MotionGame::Scale(kPath), 1);
        UiGame::Object(kPath).SetActive(false);
        UiGame::Object(kPath).SetActive(true);
    }
}

TEST(HighLightTest, SwingsBetweenItsBoundsAndStandsStillWhileTheTapPulseRuns) {
    MotionGame game(Element({ImageComponent(), {{"type", "TapOnClick"}}, {{"type", "HighLight"}}}));
    ASSERT_TRUE(game.loaded());
    // Defaults: 1.0 to 1.2 at 0.5 a second, 0.4 s each way (25.6 frames).
    game.Frames(25);
    // 25 frames give 1 + 25 × 0.5/64, about 1.195. The 26th would pass 1.2 and is cut to it, which
    // is why each way takes 26 whole frames.
    EXPECT_LT(MotionGame::Scale(kPath), 1.2f);
    game.Frames(1);
    EXPECT_FLOAT_EQ(MotionGame::Scale(kPath), 1.2f);
    game.Frames(26);
    EXPECT_FLOAT_EQ(MotionGame::Scale(kPath), 1.0f);
    // Ten frames into the next rise the scale is about 1.078. That is neither a bound nor the 1 at
    // which the pulse settles, so going on from here can be told apart from starting over.
    game.Frames(10);
    float highlighted = MotionGame::Scale(kPath);

    // The tap pulse owns the scale until it settles at 1, then the highlight goes on.
    game.Tap({270, 480});
    auto& tap = UiGame::Get<TapOnClick>(kPath);
    while (tap.isBusy) {
        EXPECT_LE(MotionGame::Scale(kPath), 1.1f + 1e-6f);
        EXPECT_GE(MotionGame::Scale(kPath), 0.9f - 1e-6f);
        game.Frames(1);
    }
    // The frame the pulse settles, the highlight takes one step on from where it stood.
    EXPECT_FLOAT_EQ(MotionGame::Scale(kPath), highlighted + 0.5f / 64);

    // Stop() resets the scale in the call itself, as no frame runs before the check. The ten
    // frames after it show that the swing does not start again.
    UiGame::Get<HighLight>(kPath).Stop();
    EXPECT_EQ(MotionGame::Scale(kPath), 1) << "back to the scale of its first frame";
    game.Frames(10);
    EXPECT_EQ(MotionGame::Scale(kPath), 1);
}

TEST(HighLightTest, KeepsItsFirstChildInPlaceAndWaitsOutItsHold) {
    MotionGame game(MotionCanvas({CentredNode(
        "Element", {0, 0}, {200, 200},
        {ImageComponent(),
         {{"type", "HighLight"}, {"keepChildLoc", true}, {"wait", 0.25}, {"minSize", 0.8}}},
        {CentredNode("Badge", {60, 60}, {40, 40}, {ImageComponent()})})}));
    // A wait of 0.25 is 16 frames, which the 1 and the 15 frames below use up exactly. Only the 20
    // frames after them make the element grow.
    ASSERT_TRUE(game.loaded());
    EXPECT_FLOAT_EQ(MotionGame::Scale(kPath), 0.8f) << "activation starts at minSize";
    game.Frames(1);
    core::Vector2 badge = MotionGame::Position("Canvas/Element/Badge");
    game.Frames(15);
    EXPECT_FLOAT_EQ(MotionGame::Scale(kPath), 0.8f) << "still holding";
    game.Frames(20);
    EXPECT_GT(MotionGame::Scale(kPath), 0.8f);
    // At the default 0.5 a second the element grows from 0.8 to about 0.95 in 20 frames. A badge
    // 60 units off the centre would drift some 9 units outwards on each axis if its place were not
    // corrected.
    core::Vector2 now = MotionGame::Position("Canvas/Element/Badge");
    EXPECT_NEAR(now.x, badge.x, 1e-3f);
    EXPECT_NEAR(now.y, badge.y, 1e-3f);
}
