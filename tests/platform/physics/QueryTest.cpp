/*
 * Checks what raycasts, sphere overlaps and collider bounds report, on small scenes built in code.
 * Most tests place unit boxes along z, step once and cast from the origin, so a box's distance is
 * its z minus 0.5. Layer masks, trigger settings and switched-off colliders then decide which box
 * answers. Some queries come with no step after a change, to show that they see it at once. Bodies
 * with several child colliders must name the child that was met.
 */
#include <algorithm>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using QueryTest = PhysicsFixture;

// Takes copies and sorts them by address, so the order of the results does not matter. A collider
// reported twice still fails, as the lengths differ.
bool Same(std::vector<Collider*> found, std::vector<Collider*> expected) {
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    return found == expected;
}

TEST_F(QueryTest, RaycastFindsTheNearestHitWithinMaskAndDistance) {
    BoxCollider* nearBox = AddBox(Make("Near", {0, 0, 5}));
    GameObject* far = Make("Far", {0, 0, 10});
    far->SetLayer(Layers::NameToLayer("Ground"));
    BoxCollider* farBox = AddBox(far);
    Steps(1);

    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 4.5 and not 2.25: it is
    // measured in world units, not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider.Get(), nearBox);
    EXPECT_EQ(hit.transform.Get(), &nearBox->transform());
    // The box has no Rigidbody, so the hit carries none.
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(glm::length(hit.point - Vector3(0, 0, 4.5f)), 0, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal - Vector3(0, 0, -1)), 0, 1e-3f);

    // The mask leaves out the nearer box, so the ray passes through it to the face at 10 - 0.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::GetMask({"Ground"})));
    EXPECT_EQ(hit.collider.Get(), farBox);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // The near face is at 4.5: a reach of 4.4 falls short and 4.6 gets there.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::GetMask({"Player"})));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no ray";
}

TEST_F(QueryTest, SwitchedOffInactiveAndIgnoredCollidersAreNeverHit) {
    BoxCollider* nearBox = AddBox(Make("Near", {0, 0, 5}));
    BoxCollider* farBox = AddBox(Make("Far", {0, 0, 10}));
    Steps(1);
    RaycastHit hit;

    // Within one frame, with no step between: the change counts at once.
    nearBox->SetEnabled(false);
    // With the near box out of the way the far one answers; had the change waited for a step, the
    // near one would still be hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), farBox);
    nearBox->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), nearBox);

    nearBox->gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), farBox);
    nearBox->gameObject().SetActive(true);
    Steps(1);

    nearBox->gameObject().SetLayer(Layers::NameToLayer("Ignore Raycast"));
    // No mask is passed here, so the default one has to leave this layer out.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), farBox);
    nearBox->gameObject().SetLayer(0);

    // Made this frame, before any step: found.
    BoxCollider* fresh = AddBox(Make("Fresh", {0, 0, 3}));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), fresh);
    // Steps pass before the next ray, which must then reach the box behind the destroyed one.
    Destroy(&fresh->gameObject());
    Steps(2);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), nearBox);
}

TEST_F(QueryTest, RaycastHitsTriggersOnlyWhenAsked) {
    BoxCollider* solid = AddBox(Make("Solid", {0, 0, 5}));
    BoxCollider* trigger = AddBox(Make("Trigger", {0, 0, 2}));
    trigger->SetIsTrigger(true);
    Steps(1);
    struct Case {
        bool queriesHitTriggers;
        QueryTriggerInteraction interaction;
        Collider* expected;
    };
    // The trigger stands in front of the solid box, so the collider hit tells whether triggers
    // counted. UseGlobal follows the global flag; Ignore and Collide win over it, which is why
    // both are paired with the opposite flag.
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, trigger},
        {false, QueryTriggerInteraction::UseGlobal, solid},
        {true, QueryTriggerInteraction::Ignore, solid},
        {false, QueryTriggerInteraction::Collide, trigger},
    };
    for (const Case& c : cases) {
        // This flag is global state; the fixture's SetUp sets it back to true for the next test.
        Physics::queriesHitTriggers = c.queriesHitTriggers;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kDefaultRaycastLayers,
                                     c.interaction));
        EXPECT_EQ(hit.collider.Get(), c.expected)
            << c.queriesHitTriggers << " " << static_cast<int>(c.interaction);
    }
}

TEST_F(QueryTest, SphereOverlapWithAndWithoutTriggers) {
    // The box's face is at 1.2 - 0.5 = 0.7, inside the unit sphere used below. The trigger, the
    // ground box and the switched-off box lie equally near on other axes.
    BoxCollider* solid = AddBox(Make("Solid", {1.2f, 0, 0}));
    BoxCollider* trigger = AddBox(Make("Trigger", {0, 1.2f, 0}));
    trigger->SetIsTrigger(true);
    GameObject* groundObject = Make("OnGround", {0, 0, 1.2f});
    groundObject->SetLayer(Layers::NameToLayer("Ground"));
    BoxCollider* onGround = AddBox(groundObject);
    AddBox(Make("Close", {-1.55f, 0, 0}));  // 5 cm away from the sphere: near, not overlapping
    AddBox(Make("Far", {5, 0, 0}));
    BoxCollider* off = AddBox(Make("Off", {0, -1.2f, 0}));
    off->SetEnabled(false);
    // Round shapes: a capsule lying along x whose side passes 0.9 away, a
    // cylinder whose rim comes within 0.63, and one whose rim stays 1.8 away.
    auto* capsule = Make("Log", {0, 0, -1.4f})->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetHeight(3);
    auto* nearDrum = Make("NearDrum", {0.8f, -0.8f, 0})->AddComponent<MeshCollider>();
    nearDrum->SetMesh("Cylinder");
    nearDrum->SetSize({0.5f, 0.5f, 0.5f});
    // Its axis is 1.45 * 1.41 = 2.05 away, less the radius 0.25.
    auto* farDrum = Make("FarDrum", {-1.45f, 0, -1.45f})->AddComponent<MeshCollider>();
    farDrum->SetMesh("Cylinder");
    farDrum->SetSize({0.5f, 0.5f, 0.5f});
    Steps(1);

    EXPECT_TRUE(
        Same(Physics::OverlapSphere({0, 0, 0}, 1), {solid, trigger, onGround, capsule, nearDrum}));
    // With the round shapes gone, the lists below differ only by trigger setting and layer.
    Destroy(&capsule->gameObject());
    Destroy(&nearDrum->gameObject());
    Steps(1);
    EXPECT_TRUE(Same(Physics::OverlapSphere({0, 0, 0}, 1), {solid, trigger, onGround}));
    EXPECT_TRUE(Same(
        Physics::OverlapSphere({0, 0, 0}, 1, Physics::kAllLayers, QueryTriggerInteraction::Ignore),
        {solid, onGround}));
    EXPECT_TRUE(
        Same(Physics::OverlapSphere({0, 0, 0}, 1, Layers::GetMask({"Default"})), {solid, trigger}));

    // A body's compound reports each overlapping child once, and only those.
    GameObject* root = Make("Root", {10, 0, 0});
    AddBody(root, 1, true);
    // Make sets world positions even under a parent, so this box spans 8.5 to 9.5 and the right
    // one 11 to 12. The sphere below spans 8.3 to 9.3 and touches only the left one.
    BoxCollider* left = AddBox(Make("Left", {9, 0, 0}, &root->transform()));
    AddBox(Make("Right", {11.5f, 0, 0}, &root->transform()));
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({8.8f, 0, 0}, 0.5f, found), 1);
    EXPECT_TRUE(Same(found, {left}));
}

TEST_F(QueryTest, CompoundBodyReportsTheChildColliderThatWasHit) {
    GameObject* enemy = Make("Enemy", {0, 0, 5});
    Rigidbody* body = AddBody(enemy, 1, true);
    GameObject* chest = Make("Chest", {0, 1, 5}, &enemy->transform());
    BoxCollider* chestBox = AddBox(chest, {1, 1, 0.5f});
    // The head's front is at 4.4 - 0.25 = 4.15 and the chest's at 5 - 0.25 = 4.75. At height 1.4 a
    // ray would meet both, the head first; at 0.8 it passes below the head, which ends at 1.15.
    GameObject* head = Make("mixamorig:Head", {0, 1.4f, 4.4f}, &chest->transform());
    auto* headBall = head->AddComponent<SphereCollider>();
    headBall->SetRadius(0.25f);
    Steps(1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.4f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), headBall);
    EXPECT_EQ(hit.collider->gameObject().name, "mixamorig:Head");
    EXPECT_EQ(hit.transform.Get(), &enemy->transform()) << "the body's transform";
    EXPECT_EQ(hit.rigidbody.Get(), body);
    EXPECT_NEAR(hit.distance, 4.15f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0.8f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), chestBox);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);

    // Animated bones carry their colliders: the head bobs aside.
    head->transform().SetLocalPosition(head->transform().localPosition() + Vector3(1, 0, 0));
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 1.4f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), chestBox);
    // The chest ends at x = 0.5, so only the moved head can be hit here.
    ASSERT_TRUE(Physics::Raycast({1, 1.4f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), headBall);

    // Switching off one child: the ray goes on to what lies behind it.
    head->transform().SetLocalPosition(head->transform().localPosition() - Vector3(1, 0, 0));
    // The step lets the moved bone take its collider back; the switch-off after it is queried
    // without one.
    Steps(1);
    headBall->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 1.4f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), chestBox);
}

TEST_F(QueryTest, BoundsAreTheWorldBoxOfTheShape) {
    GameObject* o = Make("Crate", {1, 2, 3});
    // Scale stretches the centre offset as well as the size: 0.5 becomes 1, so the box is centred
    // at x = 1 + 1 = 2 and is 2 wide. No step runs before the bounds are read.
    o->transform().SetLocalScale({2, 1, 1});
    BoxCollider* box = AddBox(o, {1, 1, 1}, {0.5f, 0, 0});
    Bounds b = box->bounds();
    EXPECT_NEAR(glm::length(b.center - Vector3(2, 2, 3)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(b.size - Vector3(2, 1, 1)), 0, 1e-4f);
    box->SetEnabled(false);
    // A switched-off collider has bounds of zero size, so callers must not take them for its
    // shape.
    EXPECT_EQ(box->bounds().size, Vector3(0, 0, 0));
}

}  // namespace
}  // namespace physics_test
