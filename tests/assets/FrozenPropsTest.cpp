// Frozen props in real stages rest out of the physics step: they must still
// stand where the designer put them, be seen by the aim and the arrow, and
// wake to arrows, blasts and the loss of what holds them up.
#include <gtest/gtest.h>

#include "platform/physics/BodyTable.h"
#include "platform/physics/PhysicsSystem.h"
#include "tests/assets/ShippedLevel.h"

namespace shipped {
namespace {

// Frozen at half a second, asleep (and out of the step) a second later.
constexpr float kUntilParked = 2.0f;

bool Frozen(const core::GameObject& prop) {
    const DynamicObject* d = prop.GetComponent<DynamicObject>();
    return d && d->isInit && !d->checkCollision;
}

bool Parked(const core::GameObject& prop) {
    const core::Rigidbody* body = prop.GetComponent<core::Rigidbody>();
    const physics::BodyRecord* r =
        body ? physics::PhysicsSystem::Current()->bodies().RecordOf(*body) : nullptr;
    return r && r->parked;
}

TEST(FrozenProps, AShippedStackStandsStillIsSeenByRaysAndFallsWhenItsPlankIsShot) {
    ShippedLevel level(4);
    ASSERT_TRUE(level.ready());
    ShippedLevel::TurnOffWinReplay();
    core::GameObject* plank = level.StageObject("WoodPlank1");
    core::GameObject* lower = level.StageObject("WoodCrate1");
    core::Ref<core::GameObject> upper = level.StageObject("WoodCrate2");
    ASSERT_TRUE(plank && lower && upper);
    level.RunFor(kUntilParked);
    for (core::GameObject* prop : {plank, lower, upper.Get()}) {
        SCOPED_TRACE(prop->name);
        EXPECT_TRUE(Frozen(*prop));
        EXPECT_TRUE(Parked(*prop));
    }

    const core::Vector3 lowerAt = lower->transform().position();
    const core::Vector3 upperAt = upper->transform().position();
    level.RunFor(10);
    EXPECT_EQ(lower->transform().position(), lowerAt) << "neither sunk nor slid";
    EXPECT_EQ(upper->transform().position(), upperAt);

    core::RaycastHit hit;
    ASSERT_TRUE(core::Physics::Raycast(upperAt + core::Vector3(0, 3, 0), {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.transform.Get(), &upper->transform());
    EXPECT_NEAR(hit.distance, 2.5f, 0.01f) << "the crate's top";

    ASSERT_TRUE(level.ShootAt(*plank));
    bool fell = false;
    for (int frame = 0; frame < 60 * 4 && !fell; ++frame) {
        level.Frames(1);
        fell = !upper || upper->transform().position().y < upperAt.y - 1;
    }
    EXPECT_TRUE(fell) << "the crates came down with the plank";
}

// The first level's ground and scenery with a bomb between a stone block
// in the blast's reach and a crate far from it; an enemy away to the side keeps
// the level in play.
core::Json BombBetweenProps() {
    return OnFirstGround({{"Charge", "Props/Bomb", {0, 0.25f, -5}},        // "Bomb" is a carrier's
                          {"Near", "Props/StoneBlock", {1.3f, 0.5f, -5}},  // thrown, not broken
                          {"Far", "Props/WoodCrate", {-4.5f, 0.5f, -5}},
                          {"Enemy", "Characters/Enemy", {6, 0, -14}}});
}

TEST(FrozenProps, ABlastWakesTheBlockInReachAndAnArrowTheCrateOutOfItWhichStayedParked) {
    LinkedAssets assets;
    assets.WriteStage(1, BombBetweenProps());
    ShippedLevel level(1, assets.dir());
    ASSERT_TRUE(level.ready());
    ShippedLevel::TurnOffWinReplay();
    GamePlayManager::arrowCount = 3;
    core::Ref<core::GameObject> bomb = level.StageObject("Charge");
    core::Ref<core::GameObject> nearCrate = level.StageObject("Near");
    core::Ref<core::GameObject> farCrate = level.StageObject("Far");
    ASSERT_TRUE(bomb && nearCrate && farCrate);
    level.RunFor(kUntilParked);
    for (core::GameObject* prop : {bomb.Get(), nearCrate.Get(), farCrate.Get()}) {
        SCOPED_TRACE(prop->name);
        ASSERT_TRUE(Frozen(*prop));
        EXPECT_TRUE(Parked(*prop));
    }
    const core::Vector3 nearAt = nearCrate->transform().position();
    const core::Vector3 farAt = farCrate->transform().position();

    ASSERT_TRUE(level.ShootAt(*bomb));
    for (int frame = 0; frame < 60 * 3 && bomb; ++frame) level.Frames(1);
    ASSERT_FALSE(bomb) << "the arrow set the bomb off";
    level.RunFor(0.5f);
    ASSERT_TRUE(nearCrate);
    EXPECT_FALSE(Frozen(*nearCrate));
    EXPECT_GT(glm::length(nearCrate->transform().position() - nearAt), 0.5f) << "thrown";
    EXPECT_TRUE(Frozen(*farCrate)) << "out of reach";
    EXPECT_TRUE(Parked(*farCrate));
    EXPECT_EQ(farCrate->transform().position(), farAt);

    ASSERT_TRUE(level.ShootAt(*farCrate));
    bool woke = false;
    for (int frame = 0; frame < 60 * 3 && !woke; ++frame) {
        level.Frames(1);
        woke = !farCrate || !Frozen(*farCrate);
    }
    EXPECT_TRUE(woke) << "the arrow found the parked crate";
}

}  // namespace
}  // namespace shipped
