/*
 * Loads scenes from JSON and checks that the bodies and colliders they declare reach both the
 * components and the simulation. Each test writes its scene as an asset, loads it by name, then
 * reads fields back, steps or casts rays. The last one loads a second scene over the first and
 * counts bodies to see what was removed and what stayed.
 */
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using SceneTest = PhysicsFixture;

// Zone has no Rigidbody of its own and sits under Crate, which makes it the case for finding a
// body through the parent. The tests rely on these numbers, so a change here moves their expected
// values.
const char* kYard = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "layer": "Ground",
   "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "Crate", "position": [0, 2, 0], "components": [
    {"type": "Rigidbody", "mass": 2, "drag": 0.5, "angularDrag": 0.1, "useGravity": true},
    {"type": "BoxCollider", "center": [0, 0.25, 0], "size": [1, 1.5, 1]}],
   "children": [{"name": "Zone", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2}]}]},
  {"name": "Log", "position": [3, 1, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true},
    {"type": "CapsuleCollider", "radius": 0.3, "height": 3, "direction": 2}]},
  {"name": "Bomb", "position": [-3, 1, 0], "components": [
    {"type": "Rigidbody", "mass": 20},
    {"type": "MeshCollider", "points": [[0, 0.3, 0], [0.3, -0.2, 0.3], [-0.3, -0.2, 0.3], [0, -0.2, -0.3]]}]}
]})";

TEST_F(SceneTest, ScenesDeclareBodiesAndCollidersByTheirDesignerFields) {
    game.WriteAsset("Scenes/Yard", kYard);
    ASSERT_TRUE(game.LoadScene("Yard"));
    auto* crate = GameObject::Find("Crate")->GetComponent<Rigidbody>();
    EXPECT_EQ(crate->mass(), 2);
    EXPECT_EQ(crate->drag(), 0.5f);
    EXPECT_EQ(crate->angularDrag(), 0.1f);
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_EQ(box->center(), Vector3(0, 0.25f, 0));
    EXPECT_EQ(box->size(), Vector3(1, 1.5f, 1));
    auto* zone = GameObject::Find("Zone")->GetComponent<SphereCollider>();
    EXPECT_TRUE(zone->isTrigger());
    EXPECT_EQ(zone->attachedRigidbody(), crate);
    auto* log = GameObject::Find("Log")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(log->direction(), 2);
    EXPECT_TRUE(log->attachedRigidbody()->isKinematic());

    // Two seconds let the crate fall and settle. Its box is 1.5 high around a centre 0.25 above
    // the pivot, so the bottom is 0.5 below the pivot.
    Steps(100);
    // The crate's box reaches 1 below its pivot, so it rests with the pivot 1 up.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    // Compared exactly: a kinematic body must not drift at all under gravity.
    EXPECT_EQ(GameObject::Find("Log")->transform().position(), Vector3(3, 1, 0));
    EXPECT_LT(GameObject::Find("Bomb")->transform().position().y, 0.5f);
    RaycastHit hit;
    // The capsule is 3 long, so along z it begins at -1.5, which is 3.5 from the ray's start.
    // Lying across, it would be met only at 4.7.
    ASSERT_TRUE(Physics::Raycast({3, 1, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f) << "the capsule lies along z";
    // The centre of mass follows the collider's centre, 0.25 above the pivot: 0.5 + 0.25.
    EXPECT_NEAR(crate->worldCenterOfMass().y, 0.75f, 0.03f);
}

TEST_F(SceneTest, EveryColliderKindPlacesItsShapeAtItsCenter) {
    // Each kind at its default size is 1 deep along z; "center" moves it 1 forward.
    game.WriteAsset("Scenes/Row", R"({"objects": [
      {"name": "Box", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "center": [0, 0, 1]}]},
      {"name": "Sphere", "position": [3, 0, 0], "components": [{"type": "SphereCollider", "center": [0, 0, 1]}]},
      {"name": "Capsule", "position": [6, 0, 0], "components": [{"type": "CapsuleCollider", "center": [0, 0, 1]}]},
      {"name": "Mesh", "position": [9, 0, 0], "components": [{"type": "MeshCollider", "center": [0, 0, 1]}]}
    ]})");
    ASSERT_TRUE(game.LoadScene("Row"));
    for (const char* name : {"Box", "Sphere", "Capsule", "Mesh"}) {
        GameObject* o = GameObject::Find(name);
        EXPECT_EQ(o->GetComponent<Collider>()->center(), Vector3(0, 0, 1)) << name;
        RaycastHit hit;
        // The front of each shape is at 1 - 0.5 = 0.5, so the ray from -5 travels 5.5. If the
        // centre were ignored it would be 4.5.
        ASSERT_TRUE(Physics::Raycast(o->transform().position() + Vector3(0, 0, -5), {0, 0, 1}, hit))
            << name;
        EXPECT_EQ(hit.collider.Get(), o->GetComponent<Collider>()) << name;
        EXPECT_NEAR(hit.distance, 5.5f, 0.02f) << name;
    }
}

TEST_F(SceneTest, LoadingAnotherSceneRemovesTheBodiesOfTheLastOne) {
    game.WriteAsset("Scenes/Yard", kYard);
    game.WriteAsset("Scenes/Empty",
                    R"({"objects": [{"name": "Floor", "components": [{"type": "BoxCollider"}]}]})");
    ASSERT_TRUE(game.LoadScene("Yard"));
    // Far enough out in z to miss the yard's ground, which ends at 10, so nothing stops its fall.
    GameObject* keeper = Make("Keeper", {0, 10, 20});
    AddBox(keeper);
    AddBody(keeper);
    DontDestroyOnLoad(keeper);
    Steps(1);
    // Five from the yard and the keeper. The trigger zone counts apart from the crate it belongs
    // to.
    EXPECT_EQ(BodyCount(), 6);
    ASSERT_TRUE(game.LoadScene("Empty"));
    Steps(1);
    // The new floor and the keeper.
    EXPECT_EQ(BodyCount(), 2);
    EXPECT_LT(keeper->transform().position().y, 10) << "a persistent body goes on falling";
    // The crate and its zone were inside this sphere, so anything left of the old scene would
    // raise the count.
    EXPECT_TRUE(Physics::OverlapSphere({0, 2, 0}, 3).size() == 1u) << "only the new floor";
}

}  // namespace
}  // namespace physics_test
