// Slide-in movers: start points beyond each side of the parent, the slide's
// timing and direction, chains with a pause, long frames, waiting for Play.
#include <gtest/gtest.h>

#include "tests/ui/MotionGame.h"
#include "ui/UiMotion.h"

namespace {

// The area is 400x600 pixels (left 70, right 470, bottom 180, top 780); the
// panel in it is 300x200 pixels with its bottom-left corner 100 pixels in
// from the area's: at rest it spans x 170..470 and y 280..480.
constexpr core::Vector2 kRest{170, 280};

core::Json Panel(const std::string& name, core::Vector2 layoutPosition, Nodes components) {
    return RectNode(name, {0, 0}, {0, 0}, {0, 0}, layoutPosition, {600, 400},
                    std::move(components));
}

core::Json AreaScene(Nodes panels) {
    return MotionCanvas(
        {CentredNode("Area", {0, 0}, {800, 1200}, {ImageComponent()}, std::move(panels))});
}

core::Json SlidingPanel(const std::string& mover, core::Json fields = core::Json::object()) {
    fields["type"] = mover;
    return AreaScene({Panel("Panel", {200, 200}, {ImageComponent(), fields})});
}

void ExpectAt(core::Vector2 expected, const std::string& path = "Canvas/Area/Panel") {
    core::Vector2 p = MotionGame::Position(path);
    EXPECT_NEAR(p.x, expected.x, 1e-3f) << path;
    EXPECT_NEAR(p.y, expected.y, 1e-3f) << path;
}

core::Vector2 Between(core::Vector2 a, core::Vector2 b, float t) {
    return a + (b - a) * t;
}

// A slide lasts 0.5 s at the default speed: 32 frames, 1/32 of the way each.
constexpr int kSlideFrames = 32;

}  // namespace

TEST(Movers, EachStartsJustBeyondItsSideOfTheParentAndArrivesInHalfASecond) {
    struct Case {
        const char* mover;
        core::Vector2 from;
    };
    const Case cases[] = {
        {"FromLeft", {170 - 400, 280}},    // right edge (470) on the area's left edge (70)
        {"FromRight", {170 + 300, 280}},   // left edge (170) on the area's right edge (470)
        {"FromTop", {170, 280 + 500}},     // bottom edge (280) on the area's top edge (780)
        {"FromBottom", {170, 280 - 300}},  // top edge (480) on the area's bottom edge (180)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mover);
        MotionGame game(SlidingPanel(c.mover));
        ASSERT_TRUE(game.loaded());
        game.Frames(1);
        ExpectAt(Between(c.from, kRest, 1.0f / kSlideFrames));
        game.Frames(kSlideFrames / 2 - 1);
        ExpectAt(Between(c.from, kRest, 0.5f));
        game.Frames(kSlideFrames / 2);
        ExpectAt(kRest);
        game.Frames(10);
        ExpectAt(kRest);

        // Every activation slides in again from the start point.
        UiGame::Object("Canvas/Area/Panel").SetActive(false);
        UiGame::Object("Canvas/Area/Panel").SetActive(true);
        ExpectAt(c.from);
        game.Frames(kSlideFrames);
        ExpectAt(kRest);
    }
}

TEST(Movers, InverseLeavesFromTheRestPointAndEndsOutside) {
    MotionGame game(SlidingPanel("FromLeft", {{"inverse", true}}));
    ASSERT_TRUE(game.loaded());
    const core::Vector2 outside{-230, 280};
    game.Frames(1);
    ExpectAt(Between(kRest, outside, 1.0f / kSlideFrames));
    game.Frames(kSlideFrames - 1);
    ExpectAt(outside);
    game.Frames(10);
    ExpectAt(outside);
}

TEST(Movers, AFrameOfAQuarterSecondMovesNothing) {
    MotionGame game(SlidingPanel("FromLeft", {{"speed", 1}}));
    ASSERT_TRUE(game.loaded());
    game.Frames(8);
    core::Vector2 before = MotionGame::Position("Canvas/Area/Panel");
    game.Frames(1, 0.25f);
    ExpectAt(before);
    game.Frames(1);
    ExpectAt(before + core::Vector2(400.0f / 64, 0));  // speed 1: 1/64 of the way per frame
}

TEST(Movers, WithoutPlayOnEnableTheElementWaitsOutsideUntilPlay) {
    MotionGame game(SlidingPanel("FromBottom", {{"playOnEnable", false}}));
    ASSERT_TRUE(game.loaded());
    const core::Vector2 outside{170, -20};
    game.Frames(MotionGame::kFramesPerSecond);
    ExpectAt(outside);

    auto& mover = UiGame::Get<FromBottom>("Canvas/Area/Panel");
    mover.Play(false);
    game.Frames(kSlideFrames);
    ExpectAt(kRest);
    mover.Play(true);
    game.Frames(kSlideFrames / 2);
    ExpectAt(Between(kRest, outside, 0.5f));
    game.Frames(kSlideFrames / 2);
    ExpectAt(outside);
}

// The follower comes first in the hierarchy, so its first frame places it
// outside before the leader switches it off; it waits there.
TEST(Movers, AChainStartsTheNextMoverAndTheFadeAfterThePause) {
    core::Json label =
        CentredNode("Label", {0, 0}, {200, 100},
                    {{{"type", "Text"}, {"text", "Go"}}, {{"type", "ImageFadeOn"}, {"max", 1}}});
    MotionGame game(
        AreaScene({Panel("Second", {200, 840}, {ImageComponent(), {{"type", "FromRight"}}}),
                   Panel("Panel", {200, 200},
                         {ImageComponent(),
                          {{"type", "FromLeft"},
                           {"nextMove", "Canvas/Area/Second"},
                           {"nextItem", "Canvas/Area/Label"},
                           {"waitForNext", 0.3}}}),
                   label}));
    ASSERT_TRUE(game.loaded());
    auto& second = UiGame::Get<FromRight>("Canvas/Area/Second");
    const core::Vector2 secondRest{170, 600}, secondOutside{470, 600};

    game.Frames(kSlideFrames);  // the leader arrives
    ExpectAt(kRest);
    EXPECT_FALSE(second.enabled());
    ExpectAt(secondOutside, "Canvas/Area/Second");
    EXPECT_FLOAT_EQ(MotionGame::Alpha("Canvas/Area/Label"), 1);

    game.Frames(19);  // 0.297 s of the pause
    EXPECT_FALSE(second.enabled());
    game.Frames(1);  // 0.3125 s
    EXPECT_TRUE(second.enabled());
    game.Frames(kSlideFrames / 2);
    core::Vector2 midway = MotionGame::Position("Canvas/Area/Second");
    EXPECT_GT(midway.x, secondRest.x);
    EXPECT_LT(midway.x, secondOutside.x);
    game.Frames(kSlideFrames / 2 + 1);
    ExpectAt(secondRest, "Canvas/Area/Second");
    EXPECT_FLOAT_EQ(MotionGame::Alpha("Canvas/Area/Label"), 0) << "the follower fade runs out";
}

namespace {
// The plain protocol needs a derived mover: this one rises 100 pixels into place.
class RiseInto : public Move {
public:
    static void Reflect(core::ClassBuilder<RiseInto>& c) { c.Base<Move>(); }

protected:
    void Init() override {
        core::Vector3 p = transform().position();
        to = {p.x, p.y};
        from = to - core::Vector2(0, 100);
        init = true;
    }
};
ARCHERY_CLASS(RiseInto);
}  // namespace

TEST(Movers, ThePlainMoverSlidesAtTwicePerSecondAndStartsItsFollower) {
    MotionGame game(AreaScene(
        {Panel("Second", {200, 840}, {ImageComponent(), {{"type", "RiseInto"}}}),
         Panel("Panel", {200, 200},
               {ImageComponent(), {{"type", "RiseInto"}, {"nextMove", "Canvas/Area/Second"}}})}));
    ASSERT_TRUE(game.loaded());
    auto& second = UiGame::Get<RiseInto>("Canvas/Area/Second");
    game.Frames(kSlideFrames / 2);
    ExpectAt(kRest - core::Vector2(0, 50));
    EXPECT_FALSE(second.enabled());
    game.Frames(kSlideFrames / 2);
    ExpectAt(kRest);
    EXPECT_TRUE(second.enabled()) << "no pause: the follower starts as the slide ends";
    game.Frames(kSlideFrames + 1);
    ExpectAt({170, 600}, "Canvas/Area/Second");
}
