/*
 * Checks how simulated and kinematic bodies move, sleep, wake and leave the world, by comparing
 * poses and velocities with figures worked out from gravity and the step length. A typical test
 * builds objects with the fixture's helpers, runs a fixed number of Steps of kStep (0.02 s), and
 * reads the transforms and bodies back. Changes made by code between steps take effect in the next
 * step, while ray casts must see moved bodies at once. Settling and falling asleep take time, so
 * the step counts are part of what a test relies on.
 */
#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using BodyTest = PhysicsFixture;

TEST_F(BodyTest, FreeFallOverOneSecondMatchesHalfGTSquared) {
    GameObject* ball = Make("Ball", {0, 100, 0});
    ball->AddComponent<SphereCollider>();
    Rigidbody* body = AddBody(ball);
    const int steps = 50;
    Steps(steps);
    float fallen = 100 - ball->transform().position().y;
    float t = steps * kStep;
    float exact = 0.5f * 9.81f * t * t;
    // Each step adds g × step to the speed, then moves by the new speed, so the
    // fall runs ahead of ½gt² by step / t: exactly the 2 % bound at one second.
    EXPECT_NEAR(fallen, 9.81f * kStep * kStep * steps * (steps + 1) / 2, 1e-3f);
    // With 50 steps t is 1 s: the body falls 9.81 × 0.0004 × 1275 = 5.003 against an exact 4.905,
    // which is 2 % more. The extra 1e-4 leaves room for rounding, as the result sits right on the
    // bound.
    EXPECT_LE(std::abs(fallen - exact) / exact, 0.02f + 1e-4f);
    // Speed has no such lead: 50 steps of 9.81 × 0.02 add up to 9.81.
    EXPECT_NEAR(body->velocity().y, -9.81f * t, 1e-3f);
}

TEST_F(BodyTest, StackOfTenCratesComesToRestAndSleeps) {
    Ground();
    std::vector<Rigidbody*> crates;
    // Crate takes the point under the crate's bottom, so crate i starts at height i, touching the
    // one below, and its centre belongs at i + 0.5.
    for (int i = 0; i < 10; ++i) crates.push_back(Crate("Crate", {0, static_cast<float>(i), 0}));
    Steps(5 * 50);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(crates[i]->IsSleeping());
        Vector3 p = crates[i]->transform().position();
        EXPECT_NEAR(p.x, 0, 0.05f);
        EXPECT_NEAR(p.z, 0, 0.05f);
        // The tolerance does not grow with height: the top crate must be at 9.5 within 0.05, so
        // small sinkings at the ten contacts may not add up to more.
        EXPECT_NEAR(p.y, i + 0.5f, 0.05f);
    }
}

TEST_F(BodyTest, SleepingBodyWakesWhenTouchedOrChanged) {
    Ground();
    Rigidbody* resting = Crate("Resting", {0, 0, 0});
    Steps(100);
    ASSERT_TRUE(resting->IsSleeping());

    // Its bottom starts one unit above the top of the resting crate, a fall of about 23 steps.
    // After 10 steps it is still in the air, after 30 it has landed; the offset of 0.3 still
    // leaves the two overlapping.
    Rigidbody* dropped = Crate("Dropped", {0.3f, 2, 0});
    Steps(10);
    EXPECT_TRUE(resting->IsSleeping()) << "not yet touched";
    Steps(20);
    EXPECT_FALSE(resting->IsSleeping()) << "a body landed on it";
    Steps(150);
    ASSERT_TRUE(resting->IsSleeping() && dropped->IsSleeping());

    resting->SetVelocity({0, 0, 1});
    EXPECT_FALSE(resting->IsSleeping());
    resting->Sleep();
    EXPECT_TRUE(resting->IsSleeping());
    // No step ran since the velocity was set to (0, 0, 1), so it is Sleep itself that clears it.
    EXPECT_EQ(resting->velocity(), Vector3(0, 0, 0));
    resting->WakeUp();
    EXPECT_FALSE(resting->IsSleeping());
}

TEST_F(BodyTest, RemovingTheSupportWakesASleepingBody) {
    GameObject* ground = Ground();
    Rigidbody* crate = Crate("Crate", {0, 0, 0});
    Steps(100);
    ASSERT_TRUE(crate->IsSleeping());
    // A sleeping body is not simulated, so unless losing its support wakes it, the crate would
    // hang at 0.5. Awake, it falls about 1.2 units in the 25 steps and ends well below 0.
    Destroy(ground);
    Steps(25);
    EXPECT_LT(crate->transform().position().y, 0);
}

// Two readings tell the modes apart: the continuous ones leave the velocity alone until a step
// runs, the others change it inside AddForce and the step adds nothing more.
struct ForceCase {
    ForceMode mode;
    Vector3 force;
    Vector3 velocityAtOnce;  // read back right after AddForce
    Vector3 velocityAfterStep;
};

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
    // A mass of 2, gravity off: continuous modes act over one 0.02 s step.
    const ForceCase cases[] = {
        {ForceMode::Force, {0, 0, 100}, {0, 0, 0}, {0, 0, 100 * kStep / 2}},
        {ForceMode::Acceleration, {0, 0, 100}, {0, 0, 0}, {0, 0, 100 * kStep}},
        {ForceMode::Impulse, {0, 0, 4}, {0, 0, 2}, {0, 0, 2}},
        {ForceMode::VelocityChange, {0, 0, 4}, {0, 0, 4}, {0, 0, 4}},
    };
    // Worked through with mass 2: Force gives 100 × 0.02 / 2 = 1 and Acceleration, which ignores
    // mass, 100 × 0.02 = 2, both after the step. Impulse gives 4 / 2 = 2 and VelocityChange 4,
    // both at once.
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* o = Make("Pushed", {0, 0, 0});
        AddBox(o);
        Rigidbody* body = AddBody(o, 2);
        body->SetUseGravity(false);
        body->AddForce(c.force, c.mode);
        EXPECT_NEAR(glm::length(body->velocity() - c.velocityAtOnce), 0, 1e-4f);
        Steps(1);
        EXPECT_NEAR(glm::length(body->velocity() - c.velocityAfterStep), 0, 1e-4f);
        Destroy(o);
        // Lets the destroyed box leave the world before the next case puts one in the same place;
        // overlapping boxes would push each other and spoil the velocities.
        Steps(1);
    }
}

TEST_F(BodyTest, NoStepRunsWhileTimeIsFrozenAndForcesWaitForTheNext) {
    GameObject* o = Make("Frozen", {0, 10, 0});
    AddBox(o);
    Rigidbody* body = AddBody(o, 2);
    Time::timeScale = 0;
    body->AddForce({0, 0, 100});
    // Thirty frames pass without a physics step, so neither gravity nor the waiting force may
    // show.
    Steps(30);
    EXPECT_EQ(o->transform().position(), Vector3(0, 10, 0));
    EXPECT_EQ(body->velocity(), Vector3(0, 0, 0));
    // The time scale is static, so it has to be set back for the steps below to run.
    Time::timeScale = 1;
    Steps(1);
    // The force counts for exactly one step, 100 × 0.02 / 2 = 1: it was neither lost nor applied
    // again for each frozen frame.
    EXPECT_NEAR(body->velocity().z, 100 * kStep / 2, 1e-4f);
    EXPECT_NEAR(body->velocity().y, -9.81f * kStep, 1e-4f);
}

TEST_F(BodyTest, ForcesOnKinematicBodiesAreIgnored) {
    GameObject* o = Make("Fixed", {0, 0, 0});
    AddBox(o);
    Rigidbody* body = AddBody(o, 1, true);
    body->AddForce({0, 0, 100});
    body->AddForce({0, 0, 100}, ForceMode::Impulse);
    body->SetIsKinematic(false);  // a force added while kinematic stays dropped
    body->SetUseGravity(false);
    Steps(1);
    // With gravity off, any speed could come only from the two forces, which would have given 2
    // and 100 at this mass of 1.
    EXPECT_EQ(body->velocity(), Vector3(0, 0, 0));
}

TEST_F(BodyTest, KinematicSwitchBothWaysKeepsThePose) {
    // A body whose centre of mass is off its pivot, tilted, in free fall.
    GameObject* o = Make("Tilted", {1, 5, 2});
    o->transform().SetEulerAngles({0, 30, 20});
    AddBox(o, {1, 2, 1}, {0, 1, 0});
    Rigidbody* body = AddBody(o);
    // Ten steps give the body a speed of about 1.96, so the switch below happens in motion.
    Steps(10);
    Vector3 position = o->transform().position();
    Quaternion rotation = o->transform().rotation();

    body->SetIsKinematic(true);
    Steps(20);
    EXPECT_NEAR(glm::length(o->transform().position() - position), 0, 1e-5f);
    EXPECT_NEAR(TurnBetween(o->transform().rotation(), rotation), 0, 0.01f);
    EXPECT_EQ(body->velocity(), Vector3(0, 0, 0));

    body->SetIsKinematic(false);
    Steps(1);
    // From rest: one step of gravity, g × step², and no turn.
    Vector3 moved = o->transform().position() - position;
    EXPECT_NEAR(moved.x, 0, 1e-4f);
    EXPECT_NEAR(moved.z, 0, 1e-4f);
    // One step from rest moves it 0.0039 down. Had the speed from before the switch survived, the
    // step would cover about 0.043, more than ten times as far.
    EXPECT_NEAR(moved.y, -9.81f * kStep * kStep, 1e-4f);
    EXPECT_NEAR(TurnBetween(o->transform().rotation(), rotation), 0, 0.01f);
    Steps(20);
    // The 21 steps since the switch make a fall of about 0.9, so passing 0.1 shows that the body
    // is really simulated again and not just nudged once.
    EXPECT_LT(o->transform().position().y, position.y - 0.1f);
}

TEST_F(BodyTest, CodeSetPoseMovesSimulatedAndKinematicBodies) {
    Ground();
    Rigidbody* crate = Crate("Crate", {0, 0, 0});
    GameObject* post = Make("Post", {5, 0.5f, 0});
    AddBox(post);
    AddBody(post, 1, true);
    Steps(60);

    crate->transform().SetPosition({0, 3, 0});
    post->transform().SetPosition({-5, 0.5f, 0});
    // No step runs between SetPosition and this ray, so the query itself has to bring the moved
    // bodies up to date.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.transform.Get(), &post->transform()) << "queries see code-moved bodies at once";
    Steps(1);
    // SetPosition places the centre at 3, and one step from rest lowers it by about 0.004. A crate
    // pulled back to its old place would be near 0.5.
    EXPECT_GT(crate->transform().position().y, 2.9f);
    EXPECT_LT(crate->transform().position().y, 3.0f) << "it falls from where it was put";
    EXPECT_NEAR(post->transform().position().x, -5, 1e-5f);
}

TEST_F(BodyTest, KinematicParentCarriesKinematicChildAndDetachedSimulatedChildFalls) {
    GameObject* platform = Make("Platform", {0, 5, 0});
    AddBox(platform, {2, 0.2f, 2});
    AddBody(platform, 1, true);
    // The position is in world space: the crate hangs 1.5 below the platform's pivot and should
    // keep the height 3.5 while it is carried.
    GameObject* crate = Make("Crate", {0, 3.5f, 0}, &platform->transform());  // hangs below it
    AddBox(crate);
    Rigidbody* crateBody = AddBody(crate, 1, true);

    for (int i = 1; i <= 25; ++i) {
        platform->transform().SetPosition({0.1f * i, 5, 0});
        Steps(1);
    }
    EXPECT_NEAR(crate->transform().position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(crate->transform().position().y, 3.5f, 1e-4f);
    RaycastHit hit;
    // The ray goes up from below, so it meets the crate before the platform. The transform alone
    // could be right while the body stayed behind; this checks the body.
    ASSERT_TRUE(Physics::Raycast({2.5f, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.transform.Get(), &crate->transform()) << "the carried body moved with its parent";

    // Woken and released: it keeps its world pose, then falls while the platform goes on.
    crateBody->SetIsKinematic(false);
    crate->transform().SetParent(nullptr);
    EXPECT_NEAR(crate->transform().position().x, 2.5f, 1e-4f);
    // Carries on from 26 so that the platform moves without a jump, from 2.5 on to 5.
    for (int i = 26; i <= 50; ++i) {
        platform->transform().SetPosition({0.1f * i, 5, 0});
        Steps(1);
    }
    // The platform moves at 5 units a second, yet the released crate stays at 2.5: it neither
    // follows its former parent nor inherits its speed.
    EXPECT_NEAR(crate->transform().position().x, 2.5f, 1e-3f);
    // Twenty-five steps of free fall make about 1.28 units, so one unit is a loose bound.
    EXPECT_LT(crate->transform().position().y, 3.5f - 1.0f);
}

TEST_F(BodyTest, KinematicBodyPushesSimulatedOnes) {
    Ground();
    Rigidbody* crate = Crate("Crate", {0, 0, 0});
    GameObject* pusher = Make("Pusher", {-2, 0.5f, 0});
    AddBox(pusher);
    AddBody(pusher, 1, true);
    Steps(60);
    for (int i = 1; i <= 50; ++i) {
        pusher->transform().SetPosition({-2 + 0.04f * i, 0.5f, 0});
        Steps(1);
    }
    // The pusher's centre goes from -2 to 0 in steps of 0.04, so its front face ends at 0.5 and
    // the crate's centre must be near 1 or beyond; 0.9 allows for slight overlap.
    EXPECT_GT(crate->transform().position().x, 0.9f);
}

TEST_F(BodyTest, CarriedColliderBecomesAFallingBodyAtRunTime) {
    // An enemy-like kinematic body whose child collider is a bomb it drops.
    GameObject* carrier = Make("Carrier", {0, 3, 0});
    AddBox(carrier);
    AddBody(carrier, 1, true);
    // The bomb has no Rigidbody yet, so its collider belongs to the carrier's body, as the ray
    // below confirms.
    GameObject* bomb = Make("Bomb", {0, 3, 1}, &carrier->transform());
    auto* bombCollider = bomb->AddComponent<MeshCollider>();
    bombCollider->SetMesh("Sphere");
    bombCollider->SetSize({0.5f, 0.5f, 0.5f});
    Steps(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), bombCollider);
    EXPECT_EQ(hit.rigidbody.Get(), carrier->GetComponent<Rigidbody>());

    // The collider must now pass from the carrier's body to this one while the bomb is still a
    // child; detaching comes after.
    Rigidbody* body = bomb->AddComponent<Rigidbody>();
    body->SetMass(20);
    body->SetDrag(1);
    bomb->transform().SetParent(nullptr);
    Steps(25);
    // Half a second with drag 1 makes a fall of about one unit from 3, so 2.5 is passed with room
    // to spare.
    EXPECT_LT(bomb->transform().position().y, 2.5f);
    EXPECT_EQ(carrier->transform().position(), Vector3(0, 3, 0));
    // The bomb falls straight down, so the same ray still finds the same collider, which now has
    // to name its own body.
    ASSERT_TRUE(Physics::Raycast({0, 10, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), bombCollider);
    EXPECT_EQ(hit.rigidbody.Get(), body);
}

TEST_F(BodyTest, DragSlowsABody) {
    GameObject* o = Make("Dragged", {0, 0, 0});
    AddBox(o);
    Rigidbody* body = AddBody(o);
    body->SetUseGravity(false);
    body->SetDrag(1);
    body->SetVelocity({10, 0, 0});
    Steps(50);
    // Speed falls by a factor 1 / (1 + drag × step) each step.
    EXPECT_NEAR(body->velocity().x, 10 * std::pow(1 / (1 + kStep), 50.0f), 0.05f);
}

TEST_F(BodyTest, WorldCenterOfMassFollowsTheColliders) {
    GameObject* o = Make("Crate", {2, 1, 0});
    // The quarter turn swings the box's offset sideways, so a centre computed without the rotation
    // would miss.
    o->transform().SetEulerAngles({0, 0, 90});
    AddBox(o, {1, 1, 1}, {0, 0.5f, 0});
    Rigidbody* body = AddBody(o, 1, true);
    EXPECT_NEAR(
        glm::length(body->worldCenterOfMass() - o->transform().TransformPoint({0, 0.5f, 0})), 0,
        1e-5f);

    // Two equal boxes below the body: the centre lies between them.
    GameObject* pair = Make("Pair", {0, 0, 0});
    Rigidbody* pairBody = AddBody(pair, 1, true);
    // These boxes join after the body was added, and no step runs before the check, so the centre
    // must already take them into account.
    AddBox(Make("Left", {-1, 0, 0}, &pair->transform()));
    AddBox(Make("Right", {3, 0, 0}, &pair->transform()));
    // Halfway between -1 and 3 is 1, away from both the body's pivot and the boxes.
    EXPECT_NEAR(glm::length(pairBody->worldCenterOfMass() - Vector3(1, 0, 0)), 0, 1e-4f);
}

TEST_F(BodyTest, DestroyedAndDeactivatedObjectsLeaveTheWorld) {
    Ground();
    Rigidbody* a = Crate("A", {0, 0, 0});
    Rigidbody* b = Crate("B", {3, 0, 0});
    Steps(1);
    // The ground counts as well: three bodies now, the ground alone after both crates go, and two
    // when B comes back.
    EXPECT_EQ(BodyCount(), 3);
    Destroy(&a->gameObject());
    b->gameObject().SetActive(false);
    Steps(2);  // objects go at the end of a frame, their bodies at the start of the next
    EXPECT_EQ(BodyCount(), 1);
    b->gameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(BodyCount(), 2);
}

// Bodies at rest are synced only when their transforms are listed as moved:
// a frozen (kinematic, sleeping) prop moved by code, a static collider carried
// by its parent, and a collider on a child below its body are all found where
// code put them, also in a frame that moves more transforms than are listed.
TEST_F(BodyTest, BodiesAtRestFollowWhatCodeMovedThroughTheChangeList) {
    Ground();
    GameObject* frozen = Make("Frozen", {0, 0.5f, 0});
    AddBox(frozen);
    AddBody(frozen, 1, true);
    GameObject* carrier = Make("Carrier", {10, 0.5f, 0});
    GameObject* carried = Make("Carried", {10, 0.5f, 0}, &carrier->transform());
    AddBox(carried);
    GameObject* body = Make("Body", {-10, 0.5f, 0});
    AddBody(body, 1, true);
    GameObject* limb = Make("Limb", {-10, 0.5f, 0}, &body->transform());
    AddBox(limb);
    std::vector<GameObject*> crowd;
    // These have no collider and no body; they serve to make more transforms move in one frame
    // than the change list holds.
    for (int i = 0; i < 20000; ++i) crowd.push_back(GameObject::Create("crowd"));
    Steps(80);  // everything asleep

    // True when the first thing a ray from above meets at (x, z) is the expected object's own
    // collider, so a body left behind fails: the ray would find the ground instead.
    auto hitsAt = [](const GameObject& expected, float x, float z) {
        RaycastHit hit;
        return Physics::Raycast({x, 5, z}, {0, -1, 0}, hit) &&
               hit.collider.Get() == expected.GetComponent<Collider>();
    };
    // Each pass moves the props 3 further along z, to 3 and then to 6, so the second cannot
    // succeed on poses left from the first.
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "more moved than listed" : "listed");
        const float z = busy ? 6 : 3;
        if (busy)
            for (GameObject* o : crowd) o->transform().SetPosition({0, 0, 0});
        frozen->transform().SetPosition({0, 0.5f, z});
        carrier->transform().SetPosition({10, 0.5f, z});
        // Moves the child and not its body. The body stays at z 0, so the local z is also the
        // world z.
        limb->transform().SetLocalPosition({0, 0, z});
        Steps(1);
        EXPECT_TRUE(hitsAt(*frozen, 0, z));
        EXPECT_TRUE(hitsAt(*carried, 10, z));
        EXPECT_TRUE(hitsAt(*limb, -10, z));
        // One step back is where the prop stood before this pass, 0 and then 3; finding it there
        // would mean that the old pose was still in the world.
        EXPECT_FALSE(hitsAt(*frozen, 0, z - 3));
    }
}

}  // namespace
}  // namespace physics_test
