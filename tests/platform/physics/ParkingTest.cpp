// Kinematic bodies at rest leave Bullet's step (parked) and must behave as if
// they had stayed: found by queries, met by what moves towards them, back in
// the step when code moves or changes them, and parked again afterwards.
#include "platform/physics/BodyTable.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Looks past the public API into the physics system's body table, because whether a body is parked
// cannot be told from its behaviour, which must stay the same either way.
class ParkingTest : public PhysicsFixture {
protected:
    static physics::BodyTable& Bodies() { return physics::PhysicsSystem::Current()->bodies(); }
    static int ParkedCount() { return Bodies().parked().count(); }
    static bool Parked(const Rigidbody& body) {
        // A body without a record counts as not parked, so a test that needs a parked body asserts
        // Parked first and stops there if it is not.
        const physics::BodyRecord* r = Bodies().RecordOf(body);
        return r && r->parked;
    }
    // A kinematic unit box with its bottom at `bottom`.
    static Rigidbody* Frozen(const char* name, const Vector3& bottom) {
        // The pivot is the box's centre, half a unit above its bottom: a bottom at y = 3 gives a
        // pivot at 3.5.
        GameObject* o = Make(name, bottom + Vector3(0, 0.5f, 0));
        AddBox(o);
        return AddBody(o, 1, true);
    }
    static Rigidbody* Ball(const char* name, const Vector3& at, float radius = 0.25f) {
        GameObject* o = Make(name, at);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        return AddBody(o);
    }
    // Awake for a second after it was made, then asleep and parked.
    void UntilParked() { Steps(80); }
};

TEST_F(ParkingTest, AKinematicBodyAtRestParksAndRaysAndOverlapsStillFindIt) {
    Ground();
    Rigidbody* box = Frozen("Box", {0, 0, 0});
    AddBox(Make("Wall", {0, 0.5f, -3}), {4, 1, 0.2f});
    // Ten steps are 0.2 seconds, well inside the second a new body stays awake.
    Steps(10);
    EXPECT_FALSE(Parked(*box)) << "awake for a second after it was made";
    UntilParked();
    ASSERT_TRUE(Parked(*box));
    EXPECT_TRUE(box->IsSleeping());
    // Ground, box and wall make three, so parking must not lower the count.
    EXPECT_EQ(BodyCount(), 3) << "still a body of the world";

    struct Ray {
        const char* name;
        Vector3 from, direction;
        const char* hits;
        float distance;
    };
    // Distances run to the box's faces at 0.5 and -0.5 and to its top at 1. From z = 5 to the
    // front face is 4.5; from z = -6 to the wall's back at -3.1 is 2.9. The last ray starts within
    // the wall, which it must not report, and meets the box's back face after 2.5.
    const Ray rays[] = {
        {"from the front", {0, 0.5f, 5}, {0, 0, -1}, "Box", 4.5f},
        {"from above, not the ground below", {0, 4, 0}, {0, -1, 0}, "Box", 3},
        {"from behind the wall: the nearer of both worlds", {0, 0.5f, -6}, {0, 0, 1}, "Wall", 2.9f},
        {"from inside the wall, towards the box", {0, 0.5f, -3}, {0, 0, 1}, "Box", 2.5f},
    };
    for (const Ray& ray : rays) {
        SCOPED_TRACE(ray.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray.from, ray.direction, hit, 20));
        EXPECT_EQ(hit.collider->gameObject().name, ray.hits);
        EXPECT_NEAR(hit.distance, ray.distance, 1e-3f);
    }
    // The sphere reaches back to x = 0.4, past the box's face at 0.5; the second one, at 1.6,
    // stops at 1.1 and misses. Only membership is checked, since the sphere also touches the
    // ground.
    auto found = Physics::OverlapSphere({0.9f, 0.5f, 0}, 0.5f);
    EXPECT_NE(std::find(found.begin(), found.end(), box->GetComponent<Collider>()), found.end());
    found = Physics::OverlapSphere({1.6f, 0.5f, 0}, 0.5f);
    EXPECT_EQ(std::find(found.begin(), found.end(), box->GetComponent<Collider>()), found.end());
}

TEST_F(ParkingTest, SomethingFallingOntoAParkedBodyLandsOnItAndIsReportedOnce) {
    Ground();
    Rigidbody* box = Frozen("Box", {0, 0, 0});
    // Added before the box parks, so the test also shows that the component still gets its
    // callback after the box has left the step.
    auto* log = box->gameObject().AddComponent<ContactLog>();
    UntilParked();
    ASSERT_TRUE(Parked(*box));
    Rigidbody* ball = Ball("Ball", {0.2f, 4, 0});
    Steps(150);
    EXPECT_NEAR(ball->transform().position().y, 1.25f, 0.02f) << "on the box, not through it";
    // The ball lies on the box for about two of the three seconds, yet only its arrival may be
    // logged, also when the box changes back into the step at that moment.
    ASSERT_EQ(log->collisions.size(), 1u);
    EXPECT_EQ(log->collisions[0].otherBody.Get(), ball);
    // A free fall from 4 to 1.25 ends at about 7.3 m/s, so a value near zero would mean the speed
    // was taken after the impact.
    EXPECT_GT(glm::length(log->collisions[0].relativeVelocity), 5) << "the speed of the fall";
    EXPECT_FALSE(Parked(*box)) << "something rests on it";
    EXPECT_EQ(box->transform().position(), Vector3(0, 0.5f, 0));
}

TEST_F(ParkingTest, ABodyThatCameNearAndWentOnLeavesTheParkedBodyParkedAgain) {
    Ground();
    Rigidbody* box = Frozen("Box", {0, 0, 0});
    UntilParked();
    // With radius 0.25 the ball's side is at z = 0.55, and the box ends at 0.5: a gap of 5 cm.
    Rigidbody* ball = Ball("Ball", {-3, 0.25f, 0.8f});
    ball->SetVelocity({6, 0, 0});  // rolls past, a hair beside the box
    bool back = false;
    for (int step = 0; step < 300; ++step) {
        Steps(1);
        // Remembers a single unparked step, because the box may be parked again long before the
        // loop ends.
        back = back || !Parked(*box);
    }
    EXPECT_TRUE(back) << "back in the step while the ball came near";
    // Without this the box could count as parked again while the ball had never gone past it.
    ASSERT_GT(ball->transform().position().x, 3);
    EXPECT_NEAR(ball->transform().position().z, 0.8f, 0.01f) << "it passed untouched";
    EXPECT_TRUE(Parked(*box));
    EXPECT_EQ(ParkedCount(), 1);
}

// What brings a parked body back into the step, for good.
TEST_F(ParkingTest, CodeMovingChangingOrWakingAParkedBodyBringsItBack) {
    struct Change {
        const char* name;
        void (*apply)(Rigidbody& box);
        Vector3 at;  // where physics finds the box afterwards
    };
    // Each entry is applied to a freshly parked box. The second moves only the holder, so the box
    // has to notice a change of its parent: from {0, 0.5, 0} to {0, 0.5, 2}.
    const Change changes[] = {
        {"moved by code",
         [](Rigidbody& b) {
             b.transform().SetPosition({3, 0.5f, 0});
         },
         {3, 0.5f, 0}},
        {"moved with its parent",
         [](Rigidbody& b) {
             b.transform().parent()->SetPosition({0, 0, 2});
         },
         {0, 0.5f, 2}},
        {"woken from code", [](Rigidbody& b) { b.WakeUp(); }, {0, 0.5f, 0}},
        {"made bigger",
         [](Rigidbody& b) {
             b.GetComponent<BoxCollider>()->SetSize({3, 1, 3});
         },
         {0, 0.5f, 0}},
    };
    Ground();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        GameObject* holder = Make("Holder", {0, 0, 0});
        Rigidbody* box = Frozen("Box", {0, 0, 0});
        box->transform().SetParent(&holder->transform());
        UntilParked();
        ASSERT_TRUE(Parked(*box));
        change.apply(*box);
        // One step is all the box gets to come back.
        Steps(1);
        EXPECT_FALSE(Parked(*box));
        RaycastHit hit;
        // The ray goes down 0.4 off the centre on both axes, inside the half width of 0.5, and
        // meets the top 2.5 below its start.
        ASSERT_TRUE(Physics::Raycast(change.at + Vector3(0.4f, 3, 0.4f), {0, -1, 0}, hit, 5));
        EXPECT_EQ(hit.rigidbody.Get(), box) << "where code put it";
        // A query alone could be right while contacts still used the old place, so a ball is
        // dropped there too; it rests at 1 + 0.25.
        Rigidbody* ball = Ball("Ball", change.at + Vector3(0.3f, 3, 0));
        Steps(100);
        EXPECT_NEAR(ball->transform().position().y, 1.25f, 0.02f) << "landed on it there";
        // The next case builds its box at the same spot, so the holder with the box under it and
        // the ball go first, and a step passes. The ground stays.
        Destroy(holder);
        Destroy(&ball->gameObject());
        Steps(1);
    }
}

TEST_F(ParkingTest, AParkedBodyMadeSimulatedFallsAndOneDestroyedLeavesTheWorld) {
    Rigidbody* falling = Frozen("Falling", {0, 3, 0});
    Rigidbody* gone = Frozen("Gone", {4, 3, 0});
    UntilParked();
    ASSERT_TRUE(Parked(*falling) && Parked(*gone));
    const int bodies = BodyCount();
    falling->SetIsKinematic(false);
    Destroy(&gone->gameObject());
    // In 0.4 seconds the box drops about 0.8 from its pivot height of 3.5, enough to be below 3.
    Steps(20);
    EXPECT_LT(falling->transform().position().y, 3);
    EXPECT_EQ(BodyCount(), bodies - 1);
    EXPECT_EQ(ParkedCount(), 0);
    // This scene has no ground, so the ray can only hit a leftover of the destroyed box.
    EXPECT_FALSE(Physics::Raycast({4, 10, 0}, {0, -1, 0}, 20)) << "nothing left where it was";
}

TEST_F(ParkingTest, ATriggerSwitchedOnAroundAParkedBodyReportsIt) {
    Rigidbody* box = Frozen("Box", {0, 0, 0});
    auto* log = box->gameObject().AddComponent<ContactLog>();
    UntilParked();
    ASSERT_TRUE(Parked(*box));
    // The zone appears around a box that is already parked and does not move, so no motion of
    // either can cause the report.
    AddBox(Make("Zone", {0, 0.5f, 0}), {3, 3, 3})->SetIsTrigger(true);
    Steps(2);
    ASSERT_EQ(log->triggers.size(), 1u);
    EXPECT_EQ(log->triggers[0]->gameObject().name, "Zone");
}

TEST_F(ParkingTest, AJointToAParkedBodyHoldsWhatHangsFromIt) {
    Rigidbody* hook = Frozen("Hook", {0, 5, 0});
    UntilParked();
    ASSERT_TRUE(Parked(*hook));
    // The load's top is at 2.5 and the hook's bottom at 5.
    GameObject* load =
        Make("Load", {0, 2, 0});  // out of the hook's reach: only the joint ties them
    AddBox(load, {0.2f, 1, 0.2f});
    AddBody(load);
    auto* joint = load->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(hook);
    // Two seconds of free fall would take the load almost 20 down, far outside the tolerance.
    Steps(100);
    EXPECT_FALSE(Parked(*hook)) << "a joint holds bodies of the step";
    EXPECT_NEAR(load->transform().position().y, 2, 0.05f) << "it hangs, it does not fall";
}

}  // namespace
}  // namespace physics_test
