// Shots at the shipped characters and props in real stages: what the arrow
// camera, the slow motion and the pierce do with the content as it ships.
#include <gtest/gtest.h>

#include "tests/assets/ShippedLevel.h"

namespace shipped {
namespace {

constexpr float kFrame = ShippedLevel::kDt;

// What a player sees of one shot, from release to the normal view.
struct ShotSeen {
    bool arrowCamera = false;  // the render camera rode with the arrow
    bool slowMotion = false;   // time ran at 0.4 after the arrival
    bool continued = false;    // the arrow went on, fast, from the first target to a second
    float flight = 0;          // unscaled seconds until the first target was hit
    float toNormal = 0;        // unscaled seconds until the arrow was hidden again
};

// Watches from the release until the arrow is put away; `down` tells when the first target fell.
template <class Down>
ShotSeen Watch(ShippedLevel& level, Down down) {
    ShotSeen seen;
    Arrow& arrow = ShippedLevel::arrow();
    const float start = core::Time::unscaledTime;  // the release frame
    for (int frame = 0; frame < 60 * 6; ++frame) {
        if (ShippedLevel::follow().myCam.Get() == arrow.myView.Get()) seen.arrowCamera = true;
        if (core::Time::timeScale == 0.4f) seen.slowMotion = true;
        if (arrow.timer > 0 && arrow.mutiplier == 5) seen.continued = true;
        if (seen.flight == 0 && down()) seen.flight = core::Time::unscaledTime - start;
        if (!arrow.gameObject().activeSelf()) break;
        level.Frames(1);
    }
    seen.toNormal = core::Time::unscaledTime - start;
    return seen;
}

bool IsDown(const core::Ref<EnemyBody>& body) {
    return !body || !body->isActive;
}

TEST(ShippedShots, EveryEnemyKindHitDirectlyRidesTheArrowCameraForASecondThenSlowMotion) {
    for (const char* kind : {"Enemy", "BombCarrier", "Zombie", "Boss"}) {
        SCOPED_TRACE(kind);
        const std::vector<Placed> placed = Shipped(kind);
        ASSERT_FALSE(placed.empty()) << "no shipped stage has one";
        bool shot = false;
        for (const Placed& p : placed) {
            ShippedLevel level(p.level);
            ASSERT_TRUE(level.ready()) << "level " << p.level;
            ShippedLevel::TurnOffWinReplay();
            core::GameObject* character = level.StageObject(p.path);
            ASSERT_TRUE(character) << p.path;
            core::Ref<EnemyBody> body = character->GetComponent<EnemyBody>();
            if (!level.ShootAt(*character)) continue;  // hidden behind something: the next one
            SCOPED_TRACE(testing::Message() << "level " << p.level << " " << p.path);
            const ShotSeen seen = Watch(level, [&] { return IsDown(body); });
            EXPECT_TRUE(seen.arrowCamera);
            EXPECT_NEAR(seen.flight, 1.0f, 2 * kFrame) << "the camera action's flight";
            EXPECT_TRUE(seen.slowMotion);
            // Then 0.5 s of slow motion, after a fast 0.2 s on to whatever stood behind, if
            // anything.
            EXPECT_NEAR(seen.toNormal, 1.0f + (seen.continued ? 0.2f : 0) + 0.5f / 0.4f,
                        3 * kFrame);
            EXPECT_TRUE(IsDown(body));
            shot = true;
            break;
        }
        EXPECT_TRUE(shot) << "no shipped " << kind << " could be aimed at";
    }
}

TEST(ShippedShots, ACivilianIsNoEnemyTheShotFliesPlainlyAndLosesTheLevel) {
    bool shot = false;
    for (const Placed& p : Shipped("Civilian")) {
        ShippedLevel level(p.level);
        ASSERT_TRUE(level.ready()) << "level " << p.level;
        core::GameObject* civilian = level.StageObject(p.path);
        ASSERT_TRUE(civilian) << p.path;
        core::Ref<EnemyBody> body = civilian->GetComponent<EnemyBody>();
        if (!level.ShootAt(*civilian)) continue;
        SCOPED_TRACE(testing::Message() << "level " << p.level << " " << p.path);
        const ShotSeen seen = Watch(level, [&] { return IsDown(body); });
        EXPECT_FALSE(seen.arrowCamera);
        EXPECT_NEAR(seen.flight, 0.5f, 2 * kFrame);
        EXPECT_FALSE(seen.slowMotion);
        EXPECT_FALSE(seen.continued) << "the arrow stops at a civilian";
        EXPECT_TRUE(GamePlayManager::me->isGameOver);
        shot = true;
        break;
    }
    EXPECT_TRUE(shot) << "no shipped civilian could be aimed at";
}

// A stage of the shipped templates: a balloon hovering in front of an enemy, and an enemy standing
// in front of another, on the first level's ground.
core::Json LineUpStage() {
    // On the lines from the archer's eye (about (0.8, 1.8, 17)) to the chests behind.
    return OnFirstGround({{"Balloon", "Props/Balloon", {-1.3f, 1.5f, 5}},
                          {"BehindBalloon", "Characters/Enemy", {-2.5f, 0, -2}},
                          {"Front", "Characters/Enemy", {2.0f, 0, 2}},
                          {"Behind", "Characters/Enemy", {2.6f, 0, -6}}});
}

TEST(ShippedShots, TheArrowGoesOnThroughAShippedBalloonAndThroughAnEnemyToWhatStandsBehind) {
    LinkedAssets assets;
    assets.WriteStage(1, LineUpStage());
    ShippedLevel level(1, assets.dir());
    ASSERT_TRUE(level.ready());
    core::GameObject* balloon = level.StageObject("Balloon");
    core::GameObject* behindBalloon = level.StageObject("BehindBalloon");
    core::GameObject* front = level.StageObject("Front");
    core::GameObject* behind = level.StageObject("Behind");
    ASSERT_TRUE(balloon && behindBalloon && front && behind);
    const core::Ref<Balloon> hovering = balloon->GetComponent<Balloon>();
    const core::Ref<EnemyBody> first = behindBalloon->GetComponent<EnemyBody>();
    const core::Ref<EnemyBody> second = front->GetComponent<EnemyBody>();
    const core::Ref<EnemyBody> third = behind->GetComponent<EnemyBody>();
    GamePlayManager::arrowCount = 2;

    ASSERT_TRUE(level.ShootAt(*balloon, behindBalloon));
    ShotSeen seen = Watch(level, [&] { return !hovering; });
    EXPECT_FALSE(seen.arrowCamera) << "a balloon is no enemy";
    EXPECT_TRUE(seen.continued);
    EXPECT_TRUE(seen.slowMotion) << "a pierce ends in slow motion";
    EXPECT_FALSE(hovering);
    EXPECT_TRUE(IsDown(first)) << "the enemy behind the balloon";

    ASSERT_TRUE(level.ShootAt(*front, behind));
    seen = Watch(level, [&] { return IsDown(second); });
    EXPECT_TRUE(seen.arrowCamera);
    EXPECT_TRUE(seen.continued);
    EXPECT_TRUE(IsDown(second));
    EXPECT_TRUE(IsDown(third));
    level.RunFor(1.5f);
    EXPECT_TRUE(GamePlayManager::me->isGameOver);
    EXPECT_EQ(LevelSelection::CompletedLevels, 1) << "two arrows, three enemies, won";
}

}  // namespace
}  // namespace shipped
