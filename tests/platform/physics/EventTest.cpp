#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using EventTest = PhysicsFixture;

// Drops a ball whose bottom starts `drop` above the ground.
Rigidbody* Ball(const char* name, const Vector3& bottom, float radius = 0.5f) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(bottom + Vector3(0, radius, 0));
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    return o->AddComponent<Rigidbody>();
}

TEST_F(EventTest, AFallOntoARestingFrozenBodyBeginsOnItsImpactStep) {
    Ground();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().SetPosition({0, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();
    auto* crateLog = crate->AddComponent<ContactLog>();
    Steps(150);                  // it settles on the ground and sleeps a hair above it
    body->SetIsKinematic(true);  // frozen where it came to rest, as stage props are
    size_t before = crateLog->collisions.size();
    Rigidbody* ball = Ball("Ball", {0, 1.0f + 0.75f, 0}, 0.25f);
    Steps(60);
    ASSERT_EQ(crateLog->collisions.size(), before + 1);
    EXPECT_EQ(crateLog->collisions.back().otherBody.Get(), ball);
    EXPECT_NEAR(std::abs(crateLog->collisions.back().relativeVelocity.y),
                std::sqrt(2 * 9.81f * 0.75f), 2 * 9.81f * kStep);
}

TEST_F(EventTest, CollisionBeginsOncePerImpactWithTheRelativeVelocity) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    Rigidbody* ball = Ball("Ball", {0, 1.25f, 0});
    auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
    Steps(100);

    ASSERT_EQ(ballLog->collisions.size(), 1u);
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    float impact = std::sqrt(2 * 9.81f * 1.25f);
    const auto& onBall = ballLog->collisions[0];
    EXPECT_EQ(onBall.other.Get(), ground->GetComponent<Collider>());
    EXPECT_EQ(onBall.otherObject.Get(), ground);
    EXPECT_EQ(onBall.otherBody.Get(), nullptr);
    // The ground's velocity minus the ball's: the ball came down, so it points up.
    EXPECT_NEAR(onBall.relativeVelocity.y, impact, 9.81f * kStep);
    EXPECT_NEAR(onBall.relativeVelocity.x, 0, 1e-4f);
    EXPECT_NEAR(onBall.relativeVelocity.z, 0, 1e-4f);
    ASSERT_FALSE(onBall.contacts.empty());
    for (const ContactPoint& c : onBall.contacts) {
        EXPECT_NEAR(c.point.y, 0, 0.05f);
        EXPECT_NEAR(c.normal.y, 1, 1e-3f) << "from the ground towards the ball";
        EXPECT_LE(c.separation, 0.005f);  // touching: at or within a hair of the surface
        EXPECT_EQ(c.thisCollider.Get(), ball->GetComponent<Collider>());
        EXPECT_EQ(c.otherCollider.Get(), ground->GetComponent<Collider>());
    }
    const auto& onGround = groundLog->collisions[0];
    EXPECT_EQ(onGround.other.Get(), ball->GetComponent<Collider>());
    EXPECT_EQ(onGround.otherBody.Get(), ball);
    EXPECT_EQ(onGround.otherObject.Get(), &ball->gameObject());
    EXPECT_NEAR(onGround.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-5f);
    EXPECT_NEAR(onGround.contacts.at(0).normal.y, -1, 1e-3f);

    // Resting and sleeping on the ground is no new impact; lifting and dropping it again is.
    ball->transform().SetPosition({0, 3, 0});
    ball->SetVelocity({0, 0, 0});
    Steps(100);
    ASSERT_EQ(ballLog->collisions.size(), 2u);
    EXPECT_NEAR(ballLog->collisions[1].relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f),
                9.81f * kStep);
    EXPECT_EQ(groundLog->collisions.size(), 2u);
}

TEST_F(EventTest, KinematicBodiesReportAgainstSimulatedOnesOnly) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    Rigidbody* crate = Crate("Crate", {0, 0, 0});
    auto* crateLog = crate->gameObject().AddComponent<ContactLog>();
    GameObject* pusher = Make("Pusher", {-2, 0.6f, 0});
    AddBox(pusher);
    AddBody(pusher, 1, true);
    auto* pusherLog = pusher->AddComponent<ContactLog>();
    Steps(60);
    ASSERT_EQ(crateLog->collisions.size(), 1u);  // landing on the ground
    size_t groundBefore = groundLog->collisions.size();

    // It slides along the ground (kinematic against static: nothing) into the crate at 2 units a
    // second.
    for (int i = 1; i <= 30; ++i) {
        pusher->transform().SetPosition({-2 + 0.04f * i, 0.6f, 0});
        Steps(1);
    }
    EXPECT_EQ(groundLog->collisions.size(), groundBefore);
    ASSERT_EQ(pusherLog->collisions.size(), 1u);
    ASSERT_EQ(crateLog->collisions.size(), 2u);
    EXPECT_EQ(crateLog->collisions[1].otherObject.Get(), pusher);
    EXPECT_NEAR(crateLog->collisions[1].relativeVelocity.x, 2, 0.05f);
    EXPECT_NEAR(pusherLog->collisions[0].relativeVelocity.x, -2, 0.05f);
}

TEST_F(EventTest, CompoundChildReportsItselfToItsObjectAndItsBody) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* root = Make("Root", {0, 2, 0});
    Rigidbody* body = AddBody(root);
    auto* rootLog = root->AddComponent<ContactLog>();
    GameObject* foot = Make("Foot", {0, 1.5f, 0}, &root->transform());
    BoxCollider* footCollider = AddBox(foot, {1, 0.2f, 1});
    auto* footLog = foot->AddComponent<ContactLog>();
    GameObject* head = Make("Head", {0, 3, 0}, &root->transform());
    AddBox(head, {0.5f, 0.5f, 0.5f});
    auto* headLog = head->AddComponent<ContactLog>();
    Steps(80);

    ASSERT_EQ(groundLog->collisions.size(), 1u);
    EXPECT_EQ(groundLog->collisions[0].other.Get(), footCollider);
    EXPECT_EQ(groundLog->collisions[0].otherBody.Get(), body);
    EXPECT_EQ(groundLog->collisions[0].otherObject.Get(), root) << "the other side's body's object";
    ASSERT_EQ(footLog->collisions.size(), 1u);
    ASSERT_EQ(rootLog->collisions.size(), 1u);
    EXPECT_EQ(rootLog->collisions[0].contacts.at(0).thisCollider.Get(), footCollider);
    EXPECT_TRUE(headLog->collisions.empty());
}

TEST_F(EventTest, TriggersReportWhatEntersThemAndPushNothing) {
    Ground();
    GameObject* zone = Make("MakeDynamic", {0, 2, 0});
    BoxCollider* zoneCollider = AddBox(zone, {3, 1, 3});
    zoneCollider->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Rigidbody* ball = Ball("Ball", {0, 4, 0});
    auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
    // A trigger riding on the ball never reports the ball itself.
    GameObject* aura = Make("Aura", ball->transform().position(), &ball->transform());
    auto* auraCollider = aura->AddComponent<SphereCollider>();
    auraCollider->SetIsTrigger(true);
    auraCollider->SetRadius(0.8f);
    auto* auraLog = aura->AddComponent<ContactLog>();
    Steps(120);

    ASSERT_EQ(zoneLog->triggers.size(), 2u);  // the ball and its aura
    EXPECT_TRUE(zoneLog->collisions.empty());
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f)
        << "fell through the trigger onto the ground";
    // The ball's object hears of the zone twice: as the ball, and as the body its aura rides on.
    EXPECT_EQ(std::count_if(ballLog->triggers.begin(), ballLog->triggers.end(),
                            [&](auto& t) { return t.Get() == zoneCollider; }),
              2);
    EXPECT_EQ(ballLog->collisions.size(), 1u);
    for (auto& t : auraLog->triggers) EXPECT_NE(t.Get(), ball->GetComponent<SphereCollider>());

    // A kinematic body moved into a static trigger enters it too.
    GameObject* cart = Make("Cart", {4, 2, 0});
    AddBox(cart, {0.5f, 0.5f, 0.5f});
    AddBody(cart, 1, true);
    Steps(5);
    size_t before = zoneLog->triggers.size();
    cart->transform().SetPosition({1, 2, 0});
    Steps(2);
    ASSERT_EQ(zoneLog->triggers.size(), before + 1);
    EXPECT_EQ(zoneLog->triggers.back().Get(), cart->GetComponent<Collider>());
}

// On its first impact, destroys and hides every ball and drops a new crate; later ones it only
// counts.
class Sweeper : public Component {
public:
    std::vector<Ref<GameObject>> balls;
    int impacts = 0;
    void OnCollisionEnter(const Collision&) override {
        if (++impacts > 1) return;
        for (auto& ball : balls) {
            Destroy(ball.Get());
            ball->SetActive(false);
        }
        GameObject* crate = GameObject::Create("Crate");
        crate->transform().SetPosition({0, 3, 5});
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>();
    }
};

// Counts the impacts its balls hear, past their destruction.
class Ear : public Component {
public:
    static inline int heard = 0;
    void OnCollisionEnter(const Collision&) override { ++heard; }
};

TEST_F(EventTest, ComponentsMayDestroySwitchOffAndAddBodiesWhileEventsAreDelivered) {
    GameObject* ground = Ground();
    auto* sweeper = ground->AddComponent<Sweeper>();
    Ear::heard = 0;
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        Rigidbody* ball = Ball("Ball", {x, 1, 0});
        sweeper->balls.emplace_back(&ball->gameObject());
        ball->gameObject().AddComponent<Ear>();
    }
    Steps(30);

    // All three landed in one step; the first delivery switched the others off before their turn.
    EXPECT_EQ(sweeper->impacts, 1);
    EXPECT_LE(Ear::heard, 1);
    for (auto& ball : sweeper->balls) EXPECT_FALSE(ball) << "destroyed at the end of that frame";
    Steps(60);
    EXPECT_EQ(BodyCount(), 2) << "the ground and the crate dropped during delivery";
    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
