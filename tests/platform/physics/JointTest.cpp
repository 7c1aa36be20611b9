#include <algorithm>
#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// An arm hanging from a fixed shoulder: it twists about its length (y),
// swings about z (swing 1) and about x (swing 2).
const char* kLimbScene = R"({"objects": [
  {"name": "Shoulder", "position": [0, 5, 0], "components": [
    {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"type": "Rigidbody", "isKinematic": true}]},
  {"name": "Arm", "position": [0, 4.4, 0], "components": [
    {"type": "BoxCollider", "size": [0.2, 1, 0.2]}, {"type": "Rigidbody"},
    {"type": "CharacterJoint", "connectedBody": "Shoulder", "anchor": [0, 0.5, 0],
     "axis": [0, 1, 0], "swingAxis": [0, 0, 1],
     "lowTwistLimit": -10, "highTwistLimit": 40, "swing1Limit": 30, "swing2Limit": 15}]},
  {"name": "Lantern", "position": [3, 4.4, 0], "components": [
    {"type": "BoxCollider", "size": [0.2, 1, 0.2]}, {"type": "Rigidbody"},
    {"type": "CharacterJoint", "anchor": [0, 0.5, 0]}]}
]})";

class JointTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        game.WriteAsset("Scenes/Limb", kLimbScene);
        ASSERT_TRUE(game.LoadScene("Limb"));
        arm = GameObject::Find("Arm")->GetComponent<Rigidbody>();
        joint = arm->GetComponent<CharacterJoint>();
        Steps(1);
    }
    // Degrees between the arm's length and straight down.
    float Swing() const {
        Vector3 up = arm->transform().rotation() * Vector3(0, 1, 0);
        return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * kDegreesPerRadian;
    }
    // Degrees the arm turned about its own length.
    float Twist() const {
        Quaternion q = arm->transform().rotation();
        return 2 * std::atan2(q.y, q.w) * kDegreesPerRadian;
    }
    // Where the arm's top is, against where the shoulder holds it.
    float AnchorGap() const {
        return glm::length(arm->transform().TransformPoint({0, 0.5f, 0}) - Vector3(0, 4.9f, 0));
    }
    // Pushes the arm for a second and returns the largest swing it reached.
    float PushAndMeasure(const Vector3& force) {
        float largest = 0;
        for (int i = 0; i < 50; ++i) {
            arm->AddForce(force);
            Steps(1);
            largest = std::max(largest, Swing());
            EXPECT_LT(AnchorGap(), 0.02f);
        }
        return largest;
    }

    Rigidbody* arm = nullptr;
    CharacterJoint* joint = nullptr;
};

TEST_F(JointTest, DesignerFieldsAndTheConnectedBodyAreReadable) {
    EXPECT_EQ(joint->connectedBody(), GameObject::Find("Shoulder")->GetComponent<Rigidbody>());
    EXPECT_EQ(joint->lowTwistLimit(), -10);
    EXPECT_EQ(joint->highTwistLimit(), 40);
    EXPECT_EQ(joint->swing1Limit(), 30);
    EXPECT_EQ(joint->swing2Limit(), 15);
    EXPECT_EQ(joint->axis(), Vector3(0, 1, 0));
    EXPECT_EQ(GameObject::Find("Lantern")->GetComponent<CharacterJoint>()->connectedBody(),
              nullptr);
}

TEST_F(JointTest, SwingLimitsHold) {
    struct Case {
        Vector3 push;
        float limit;
    };
    // Pushed sideways at twice its weight, it would swing out 63 degrees without the joint.
    const Case cases[] = {{{20, 0, 0}, 30}, {{0, 0, 20}, 15}, {{-20, 0, 0}, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        ASSERT_TRUE(game.LoadScene("Limb"));
        arm = GameObject::Find("Arm")->GetComponent<Rigidbody>();
        float largest = PushAndMeasure(c.push);
        // It comes to rest against the limit; on the way it may pass it by one step's swing.
        EXPECT_NEAR(Swing(), c.limit, 1);
        EXPECT_LT(largest, c.limit + 6);
    }
}

TEST_F(JointTest, TwistLimitsHoldEachWay) {
    struct Case {
        float spin;  // radians per second about the arm's length, kept up for a second
        float limit;
    };
    const Case cases[] = {{1.5f, 40}, {-1.5f, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        ASSERT_TRUE(game.LoadScene("Limb"));
        arm = GameObject::Find("Arm")->GetComponent<Rigidbody>();
        float furthest = 0;
        for (int i = 0; i < 50; ++i) {
            arm->SetAngularVelocity({0, c.spin, 0});
            Steps(1);
            furthest = c.spin > 0 ? std::max(furthest, Twist()) : std::min(furthest, Twist());
            EXPECT_LT(AnchorGap(), 0.02f);
        }
        EXPECT_NEAR(furthest, c.limit, 2.5f);
        EXPECT_NEAR(Twist(), c.limit, 1);
    }
}

TEST_F(JointTest, WorldAnchoredJointHoldsAndARemovedJointLetsGo) {
    Rigidbody* lantern = GameObject::Find("Lantern")->GetComponent<Rigidbody>();
    Steps(50);
    EXPECT_NEAR(lantern->transform().position().y, 4.4f, 0.02f);
    EXPECT_NEAR(arm->transform().position().y, 4.4f, 0.02f);

    Destroy(joint);
    Destroy(lantern->GetComponent<CharacterJoint>());
    Steps(26);
    EXPECT_LT(arm->transform().position().y, 4.4f - 1);
    EXPECT_LT(lantern->transform().position().y, 4.4f - 1);
}

TEST_F(JointTest, WhatHangsFromAMovedKinematicBodyFollowsItAlsoAfterSleeping) {
    Steps(300);  // six seconds at rest: the arm and its shoulder fall asleep
    Transform& shoulder = GameObject::Find("Shoulder")->transform();
    for (int i = 0; i < 100; ++i) {  // a carrier walking off at 1 m/s
        shoulder.SetPosition(shoulder.position() + Vector3(0.02f, 0, 0));
        Steps(1);
    }
    Steps(50);
    const Vector3 held = shoulder.position() + Vector3(0, -0.1f, 0);
    EXPECT_LT(glm::length(arm->transform().TransformPoint({0, 0.5f, 0}) - held), 0.05f);
}

}  // namespace
}  // namespace physics_test
