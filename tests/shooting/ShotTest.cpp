// The shot at release: what the ray hits, the arrow's flight and camera, the hit, the pierce, slow
// motion.
#include <gtest/gtest.h>

#include "tests/shooting/ShootingGame.h"

namespace {

using Hit = HitTarget::Hit;

// Runs frames until the arrow has taken `count` hits in all, for at most `limit` seconds of real
// time.
float RunUntilHits(ShootingGame& game, size_t count, float limit = 3) {
    // Measured in unscaled time, since the world clock stands still during a frozen flight and the
    // limit would not be reached. The count includes hits already recorded, so a count that is
    // already met returns 0 without running a frame. On a timeout the result is about `limit`, and
    // the caller's check on the time or the hits has to catch it.
    const float start = core::Time::unscaledTime;
    while (HitTarget::hits.size() < count && core::Time::unscaledTime - start < limit)
        game.Frames(1);
    return core::Time::unscaledTime - start;
}

// Returns the real seconds until the arrow object is switched off, or about `limit` if it stays
// visible.
float RunUntilHidden(ShootingGame& game, float limit = 4) {
    const float start = core::Time::unscaledTime;
    while (game.arrow().gameObject().activeSelf() && core::Time::unscaledTime - start < limit)
        game.Frames(1);
    return core::Time::unscaledTime - start;
}

// Timings are checked by counting whole frames, so the tests allow two of them, about 0.033 s,
// either way.
constexpr float kFrame = 1.0f / 60.0f;

TEST(Shot, AtAPropFreezesTheWorldForAHalfSecondFlightThenRunsAtOnce) {
    ShootingGame game;
    game.Open({ShootingGame::Target("Crate", 0)});
    game.RaiseBow();
    game.Shoot();
    EXPECT_EQ(core::Time::timeScale, 0) << "a hit freezes the world";
    EXPECT_EQ(GamePlayManager::arrowCount, 4);
    Arrow& arrow = game.arrow();
    EXPECT_TRUE(arrow.gameObject().activeSelf());
    // The crate is centred at z 0 and one unit deep, so the ray coming down -z meets it at 0.5.
    EXPECT_NEAR(arrow.target.z, 0.5f, 1e-3) << "the crate's near face";

    const float flight = RunUntilHits(game, 1);
    EXPECT_NEAR(flight, 0.5f, 2 * kFrame);
    const Hit& hit = HitTarget::hits[0];
    EXPECT_EQ(hit.hitType, DynamicObject::HitType::Bullet);
    EXPECT_EQ(hit.force, core::Vector3(0, 0, -4000));
    EXPECT_EQ(hit.colliderObject, "Hitbox");
    // The target noted the scale when it was struck, while the world was still frozen. The next
    // line reads the scale now, after the game has set it back.
    EXPECT_EQ(hit.timeScale, 0);
    EXPECT_EQ(core::Time::timeScale, 1) << "no slow motion after a prop";
    EXPECT_FALSE(arrow.gameObject().activeSelf());
    EXPECT_EQ(game.follow().myCam, arrow.defaultView) << "never left the normal view";
}

// With no target on the line the arrow gets an end point 40 units ahead. It covers that in 0.5 s,
// the same time as a flight to a prop, but without freezing the world.
TEST(Shot, IntoTheSkyKeepsTimeRunningAndTheArrowVanishesAfterFortyUnits) {
    ShootingGame game;
    game.Open();
    game.RaiseBow();
    game.Shoot();
    Arrow& arrow = game.arrow();
    EXPECT_EQ(core::Time::timeScale, 1);
    ASSERT_TRUE(arrow.gameObject().activeSelf());
    EXPECT_NEAR(glm::length(arrow.target - arrow.prev), 40, 1e-3);
    EXPECT_LT(arrow.target.z, arrow.prev.z) << "forward, down the stage";
    EXPECT_NEAR(RunUntilHidden(game), 0.5f, 2 * kFrame);
    EXPECT_EQ(core::Time::timeScale, 1);
}

// The rock has a collider but no component that takes hits. The ray still finds it and the world
// freezes, yet the arrow's end point stays 40 units out and is not cut short at the rock's face.
TEST(Shot, AtScenerySendsTheArrowFortyUnitsWithTheWorldFrozenUntilItIsHidden) {
    ShootingGame game;
    game.Open({{{"name", "Rock"},
                {"position", {ShootingGame::kAimX, ShootingGame::kAimY, 0}},
                {"components", core::Json::array({{{"type", "BoxCollider"}}})}}});
    game.RaiseBow();
    game.Shoot();
    EXPECT_EQ(core::Time::timeScale, 0);
    EXPECT_NEAR(glm::length(game.arrow().target - game.arrow().prev), 40, 1e-3);
    RunUntilHidden(game);
    EXPECT_EQ(core::Time::timeScale, 1);
}

TEST(Shot, AtAnEnemyRidesTheArrowCameraForASecondThenSlowMotionThenTheNormalView) {
    ShootingGame game;
    game.Open({ShootingGame::Target("Enemy", 0, "Enemy")});
    game.RaiseBow();
    game.Shoot();
    Arrow& arrow = game.arrow();
    // Fetched before the camera changes; the same object is checked again once the normal view is
    // back.
    core::GameObject& scopeLens = arrow.defaultView->transform().GetChild(0)->gameObject();
    game.Frames(2);
    EXPECT_EQ(game.follow().myCam, arrow.myView);
    EXPECT_TRUE(arrow.myVolume->profile[2].active);
    EXPECT_TRUE(arrow.effeft->activeSelf());
    EXPECT_FALSE(scopeLens.activeSelf());
    EXPECT_EQ(game.follow().transform().position(), arrow.myCam->position())
        << "the render camera rides along";
    EXPECT_EQ(game.renderCamera().fieldOfView, arrow.myView->value);

    // The two frames run above belong to the flight but passed before this measurement began, so
    // they are added back.
    const float flight = RunUntilHits(game, 1) + 2 * kFrame;
    EXPECT_NEAR(flight, 1, 2 * kFrame);
    EXPECT_EQ(core::Time::timeScale, 0.4f);
    EXPECT_FALSE(arrow.myVolume->profile[2].active);
    EXPECT_FALSE(arrow.effeft->activeSelf());
    EXPECT_EQ(game.follow().myCam, arrow.myView) << "the view holds on the fall";

    // Slow motion lasts 0.5 s on the world's clock, which at a scale of 0.4 takes 0.5 / 0.4 = 1.25
    // s of real time.
    EXPECT_NEAR(RunUntilHidden(game), 1.25f, 2 * kFrame);
    EXPECT_EQ(core::Time::timeScale, 1);
    EXPECT_EQ(game.follow().myCam, arrow.defaultView);
    EXPECT_TRUE(scopeLens.activeSelf());
}

TEST(Shot, WithReducedMotionTheSlowMotionAfterAnEnemyHitIsShorter) {
    ShootingGame game({"ReducedMotion=1"});
    game.Open({ShootingGame::Target("Enemy", 0, "Enemy")});
    game.RaiseBow();
    game.Shoot();
    RunUntilHits(game, 1);
    // The preference shortens the slow motion but leaves its strength at 0.4.
    EXPECT_EQ(core::Time::timeScale, 0.4f);
    // 0.2 s of the world's time at 0.4 instead of 0.5 s: half a second, not 1.25.
    EXPECT_NEAR(RunUntilHidden(game), 0.5f, 2 * kFrame);
    EXPECT_EQ(core::Time::timeScale, 1);
}

// The tags of the struck object and of those behind it. The name becomes part of the test's name,
// so it must be unique and made of letters and digits.
struct PierceCase {
    const char* name;
    const char* firstTag;
    const char* secondTag;
};

class Pierce : public ::testing::TestWithParam<PierceCase> {};

// Three targets stand on one line and the arrow may take two. The third has the same tag as the
// second, so only the limit on piercing can spare it.
TEST_P(Pierce, OneArrowHitsTheSecondObjectOnTheLineByAFastContinuation) {
    const PierceCase& c = GetParam();
    ShootingGame game;
    game.Open({ShootingGame::Target("First", 0, c.firstTag),
               ShootingGame::Target("Second", -3, c.secondTag),
               ShootingGame::Target("Third", -6, c.secondTag)});
    game.RaiseBow();
    game.Shoot();
    RunUntilHits(game, 1);
    // The pierced collider is switched off, which clears the line for the continuation to the
    // object behind it.
    EXPECT_FALSE(game.Find("First/Hitbox")->GetComponent<core::BoxCollider>()->enabled());
    EXPECT_EQ(core::Time::timeScale, 0.4f) << "the continuation flies in slow motion";
    const float continuation = RunUntilHits(game, 2);
    // 0.2 s of real time, although the world runs at 0.4 meanwhile.
    EXPECT_NEAR(continuation, 0.2f, 2 * kFrame);
    ASSERT_EQ(HitTarget::hits.size(), 2u);
    EXPECT_EQ(HitTarget::hits[0].target, "First");
    EXPECT_EQ(HitTarget::hits[1].target, "Second");
    // The second box is centred at -3, so its near face is at -2.5.
    EXPECT_NEAR(HitTarget::hits[1].point.z, -2.5f, 1e-3);
    EXPECT_EQ(HitTarget::hits[1].force, core::Vector3(0, 0, -4000));

    EXPECT_NEAR(RunUntilHidden(game), 1.25f, 2 * kFrame)
        << "0.5 s of slow motion after the second arrival";
    // Checked after the arrow is hidden, when a further hit would already have been recorded.
    EXPECT_EQ(HitTarget::hits.size(), 2u) << "never a third";
    EXPECT_EQ(core::Time::timeScale, 1);
    EXPECT_EQ(game.follow().myCam, game.arrow().defaultView);
}

INSTANTIATE_TEST_SUITE_P(Shot, Pierce,
                         ::testing::Values(PierceCase{"EnemyIntoEnemy", "Enemy", "Enemy"},
                                           PierceCase{"EnemyIntoBalloon", "Enemy", "Baloone"},
                                           PierceCase{"GlassIntoEnemy", "Glass", "Enemy"},
                                           PierceCase{"BalloonIntoEnemy", "Baloone", "Enemy"}),
                         [](const auto& info) { return std::string(info.param.name); });

// True if no collider on the Default layer blocks the line. The ray stops 0.6 short of the end so
// that the object being looked at does not count as its own obstacle. The two points must be more
// than 0.6 apart for the ray to have any length.
bool Sees(const core::Vector3& from, const core::Vector3& to) {
    core::RaycastHit hit;
    const core::Vector3 line = to - from;
    return !core::Physics::Raycast(from, glm::normalize(line), hit, glm::length(line) - 0.6f,
                                   core::Layers::GetMask({"Default"}));
}

// Shoots at the enemy and gives where the arrow camera holds after the flight.
core::Vector3 ArrowCameraEnd(ShootingGame& game) {
    // The position is read as soon as the first hit is recorded, which is when the flight ends. It
    // is returned by value and so outlives the game it came from.
    game.RaiseBow();
    game.Shoot();
    RunUntilHits(game, 1);
    return game.arrow().myCam->position();
}

TEST(Shot, TheArrowCameraEndsOnASideFromWhichAWallDoesNotHideTheEnemy) {
    const core::Json enemy = ShootingGame::Target("Enemy", 0, "Enemy");
    const core::Vector3 target{ShootingGame::kAimX, ShootingGame::kAimY, 0.5f};  // its near face
    core::Vector3 usual;
    {
        // The first game lives in its own block so that it is gone before the second is built:
        // both work through the same static state, such as GamePlayManager::me and the list of
        // hits.
        ShootingGame open;
        open.Open({enemy});
        usual = ArrowCameraEnd(open);
    }
    // A wall across the usual end's view of the enemy, clear of the shot's own line.
    const core::Vector3 middle = (usual + target) * 0.5f;
    // Small on purpose: it sits halfway between the usual camera end and the enemy, and has to
    // block that view without reaching the arrow's path.
    const core::Json wall = {
        {"name", "Wall"},
        {"position", {middle.x, middle.y, middle.z}},
        {"components", core::Json::array({{{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.1}}}})}};
    ShootingGame walled;
    walled.Open({enemy, wall});
    // Confirms the setup before the result is judged. If the usual end still saw the enemy, the
    // camera would have no reason to choose another side.
    ASSERT_FALSE(Sees(usual, target)) << "the wall stands in the usual view";
    const core::Vector3 chosen = ArrowCameraEnd(walled);
    // The wall takes no hits, so an arrow stopped by it would leave the list empty.
    EXPECT_EQ(HitTarget::hits.size(), 1u) << "the shot itself passes the wall";
    EXPECT_GT(glm::length(chosen - usual), 0.1f);
    EXPECT_TRUE(Sees(chosen, target));
}

TEST(Shot, NeverPiercesAColliderNamedBombNorAnUntaggedProp) {
    // The first case has a tag that can be pierced but a collider named Bomb; the second has an
    // ordinary collider but no tag. Either one alone must stop the arrow.
    for (auto [tag, collider] : {std::pair{"Enemy", "Bomb"}, std::pair{"Untagged", "Hitbox"}}) {
        SCOPED_TRACE(std::string(tag) + "/" + collider);
        ShootingGame game;
        game.Open({ShootingGame::Target("First", 0, tag, collider),
                   ShootingGame::Target("Second", -3, "Enemy")});
        game.RaiseBow();
        game.Shoot();
        // Waits for the arrow to disappear, not for a hit, so that a continuation to the enemy
        // behind would show up in the count.
        RunUntilHidden(game);
        ASSERT_EQ(HitTarget::hits.size(), 1u);
        EXPECT_EQ(HitTarget::hits[0].target, "First");
        EXPECT_EQ(HitTarget::hits[0].colliderObject, collider);
        // A pierced object loses its collider; here it must still be enabled.
        EXPECT_TRUE(game.Find("First/" + std::string(collider))
                        ->GetComponent<core::BoxCollider>()
                        ->enabled());
        EXPECT_EQ(core::Time::timeScale, 1);
    }
}

TEST(Shot, PausingMidFlightHoldsTheArrowAndResumingContinuesIt) {
    ShootingGame game;
    game.Open({ShootingGame::Target("Enemy", 0, "Enemy")});
    game.RaiseBow();
    game.Shoot();
    // The flight to an enemy lasts one second, so the pause falls at 0.4 s with roughly 0.6 s to
    // go.
    game.RunFor(0.4f);
    GamePlayManager::me->Pause();
    const core::Vector3 held = game.arrow().transform().position();
    const float timer = game.arrow().timer;
    // Longer than the rest of the flight, so an arrow that ignored the pause would have hit by
    // now.
    game.RunFor(2);
    EXPECT_EQ(game.arrow().transform().position(), held);
    EXPECT_EQ(game.arrow().timer, timer);
    EXPECT_TRUE(HitTarget::hits.empty());

    GamePlayManager::me->Resume();
    // Resume must bring back the scale from before the pause, here 0, and not simply 1.
    EXPECT_EQ(core::Time::timeScale, 0) << "the frozen world comes back";
    const float rest = RunUntilHits(game, 1);
    // `timer` holds the seconds of flight still left, so the value read at the pause predicts the
    // time from resuming to the hit.
    EXPECT_NEAR(rest, timer, 2 * kFrame);
}

}  // namespace
