// Touches on the play overlay: raising the bow, zooming, dragging the aim, the empty quiver.
#include <gtest/gtest.h>

#include "audio/Audio.h"
#include "tests/shooting/ShootingGame.h"

namespace {

float Yaw(const core::Transform& t) {
    return t.eulerAngles().y;
}
// Folds the upper half of the circle into negative angles, so a raised aim of 356 degrees reads as
// -4, the form the limits in the drag table use.
float Pitch(const core::Transform& t) {
    float x = t.eulerAngles().x;
    return x > 180 ? x - 360 : x;
}

// Checks both sides of the quarter second: 0.2 s after the tap play has not begun, and at 0.3 s it
// has. The view rests at a yaw of 180, which the other tests take as their starting point.
TEST(Aiming, FirstTapRaisesTheBowAndStartsPlayOnlyAfterAQuarterSecond) {
    ShootingGame game;
    game.Open();
    core::Transform& character = TakeAim::me->transform();
    EXPECT_FALSE(GamePlayManager::started);

    game.Press();
    game.Release();
    game.RunFor(0.2f);
    EXPECT_FALSE(GamePlayManager::started);
    EXPECT_NEAR(Yaw(game.viewRig()), 180, 60) << "still swinging round to the stage";

    game.RunFor(0.1f);
    EXPECT_TRUE(GamePlayManager::started);
    EXPECT_NEAR(Yaw(game.viewRig()), 180, 1e-3);
    EXPECT_NEAR(core::Angle(character.rotation(), core::EulerToQuat({0, -92.01f, 0})), 0, 1e-2);
    EXPECT_EQ(GamePlayManager::arrowCount, 5) << "the first tap fires nothing";
    EXPECT_FALSE(game.arrow().gameObject().activeSelf());
}

TEST(Aiming, AQuickTapZoomsAndFiresAQuarterSecondLaterAtTheRememberedAim) {
    ShootingGame game;
    // A target right of the straight-ahead line: only the remembered aim reaches it.
    core::Json target = ShootingGame::Target("Right", -6);
    // Where the ray of a view turned ten degrees right meets depth -6 (the view orbits its pivot).
    target["position"][0] = -2.71f;
    game.Open({target});
    game.RaiseBow();

    // The full width of 540 pixels turns the view by 45 degrees, so ten degrees take 120 pixels.
    // The yaw is read right after the shot, before the view swings back to rest.
    game.Shoot(540 * 10.0f / 45.0f, 0);  // ten degrees to the right
    const float aimedYaw = Yaw(game.viewRig());
    game.RunFor(1.5f);
    ASSERT_EQ(HitTarget::hits.size(), 1u);
    EXPECT_NEAR(Yaw(game.viewRig()), 180, 1e-3) << "back at the rest view";

    // A tap without a drag, so the yaw expected below can only come from the shot before. The
    // quiver goes from 5 to 4 with the first shot and to 3 with this one, once the zoom is over.
    game.Press();
    game.Release();
    game.RunFor(0.2f);
    EXPECT_EQ(GamePlayManager::arrowCount, 4) << "not fired during the zoom";
    game.RunFor(0.1f);
    EXPECT_EQ(GamePlayManager::arrowCount, 3);
    EXPECT_NEAR(Yaw(game.viewRig()), aimedYaw, 1e-2);
    game.RunFor(1.5f);
    ASSERT_EQ(HitTarget::hits.size(), 2u);
    EXPECT_EQ(HitTarget::hits[1].target, "Right");
}

struct DragCase {
    const char* name;
    float x, y;    // where the finger goes down
    float dx, dy;  // screen pixels; the finger stays on the touch rectangle
    float yaw, pitch;
};

class DragLimits : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragLimits, TurnTheViewByMaxAngleAcrossTheWidthWithinTheLimits) {
    const DragCase& c = GetParam();
    ShootingGame game;
    game.Open();
    game.RaiseBow();
    game.Press(c.x, c.y);
    // Longer than the quarter second of the zoom, so the drag starts from a view that has settled.
    game.RunFor(0.3f);
    for (int step = 1; step <= 20; ++step)
        game.MoveTo(c.x + c.dx * step / 20, c.y + c.dy * step / 20);
    game.Frames(1);
    EXPECT_NEAR(Yaw(game.viewRig()), c.yaw, 1e-2);
    EXPECT_NEAR(Pitch(game.viewRig()), c.pitch, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Aiming, DragLimits,
    ::testing::Values(DragCase{"QuarterWidthRight", 270, 480, 135, 0, 191.25f, 0},
                      DragCase{"HalfWidthRightStopsAt197", 10, 480, 270, 0, 197, 0},
                      DragCase{"FarLeftStopsAt163", 530, 480, -520, 0, 163, 0},
                      DragCase{"UpRaisesTheAim", 270, 480, 0, 48, 180, -4},
                      DragCase{"FarUpStopsAtMinus20", 270, 50, 0, 750, 180, -20},
                      DragCase{"FarDownStopsAt5", 270, 800, 0, -750, 180, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected factors follow 2 to the power of (2 * stored - 1): 0 gives a half, 0.5 gives 1,
// 0.75 gives the square root of two and 1 gives 2. Values outside 0 to 1 act like the nearer end,
// and nan acts like the middle.
struct SensitivityCase {
    const char* name;
    const char* stored;  // the slider's position in the preferences, "" for a fresh install
    float factor;
};

class AimSensitivityBounds : public ::testing::TestWithParam<SensitivityCase> {};

// An eighth of the width turns 45 / 8 degrees by the game's own rule; the
// setting scales that within its bounds, whatever the store holds.
TEST_P(AimSensitivityBounds, ScaleTheDragWithinHalfAndDouble) {
    const SensitivityCase& c = GetParam();
    std::vector<std::string> prefs;
    // An empty string adds no preference at all, so the fresh install case tests a missing key and
    // not an empty value.
    if (*c.stored) prefs.push_back(std::string("AimSensitivity=") + c.stored);
    ShootingGame game(prefs);
    game.Open();
    EXPECT_FLOAT_EQ(AimSensitivity::Factor(), c.factor);
    game.RaiseBow();
    game.Press(270, 480);
    game.RunFor(0.3f);
    // 67.5 pixels are an eighth of the width, or 5.625 degrees. Even doubled to 11.25 the yaw
    // stays short of its limit at 197, so the limit cannot hide a wrong factor.
    for (int step = 1; step <= 10; ++step) game.MoveTo(270 + 67.5f * step / 10, 480);
    game.Frames(1);
    EXPECT_NEAR(Yaw(game.viewRig()), 180 + 45.0f / 8 * c.factor, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Aiming, AimSensitivityBounds,
                         ::testing::Values(SensitivityCase{"FreshInstallKeepsTheRule", "", 1},
                                           SensitivityCase{"MiddleKeepsTheRule", "0.5", 1},
                                           SensitivityCase{"LeftEndHalves", "0", 0.5f},
                                           SensitivityCase{"RightEndDoubles", "1", 2},
                                           SensitivityCase{"ThreeQuartersIsTheSquareRootOfTwo",
                                                           "0.75", 1.41421356f},
                                           SensitivityCase{"BelowTheRangeHalves", "-3", 0.5f},
                                           SensitivityCase{"AboveTheRangeDoubles", "7", 2},
                                           SensitivityCase{"NotANumberKeepsTheRule", "nan", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// There is no Release call: leaving the rectangle must itself count as letting go, which takes the
// quiver from 5 to 4 and puts the arrow in flight.
TEST(Aiming, DraggingOffTheTouchRectangleReleasesAndFires) {
    ShootingGame game;
    game.Open();
    game.RaiseBow();
    game.Press(270, 700);
    game.RunFor(0.3f);
    game.MoveTo(270, 900);  // onto the top bar
    EXPECT_EQ(GamePlayManager::arrowCount, 4);
    EXPECT_TRUE(game.arrow().gameObject().activeSelf());
}

TEST(Aiming, APressWithNoArrowsLeftDoesNothing) {
    ShootingGame game;
    // The second argument is the number of arrows, so the single Shoot below empties the quiver.
    game.Open({ShootingGame::Target("Crate", 0)}, 1);
    game.RaiseBow();
    game.Shoot();
    game.RunFor(1);
    ASSERT_EQ(GamePlayManager::arrowCount, 0);
    ASSERT_EQ(HitTarget::hits.size(), 1u);

    // A full press, drag and release, long enough to zoom and fire if an arrow were left. The hit
    // count staying at 1 and the yaw at 180 show that the touch was ignored from the start.
    game.Press(270, 480);
    game.RunFor(0.3f);
    game.MoveTo(400, 480);
    game.Release();
    game.RunFor(1);
    EXPECT_EQ(HitTarget::hits.size(), 1u);
    EXPECT_NEAR(Yaw(game.viewRig()), 180, 1e-3) << "no zoom, no drag";
    EXPECT_FALSE(game.arrow().gameObject().activeSelf());
    EXPECT_EQ(GamePlayManager::arrowCount, 0);
}

TEST(Aiming, NothingHappensOnceTheLevelIsDecided) {
    ShootingGame game;
    game.Open();
    // Set before the first tap. The same tap would otherwise start play within 0.3 s, as the first
    // test shows, so waiting 0.5 s is enough to see that it does not.
    GamePlayManager::me->isGameOver = true;
    game.Press();
    game.Release();
    game.RunFor(0.5f);
    EXPECT_FALSE(GamePlayManager::started);
}

}  // namespace
