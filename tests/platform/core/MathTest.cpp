/*
 * Checks the conventions of the math and transform code against worked numbers: angles in degrees,
 * the order of Euler turns, clamped interpolation, the ends of random ranges, and what reparenting
 * does to a pose. The hierarchy test builds on the yaw direction fixed by the first tests.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"

using namespace core;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

// Angles read back lie in 0..360, so a pitch of -20 returns as 340 and a yaw of -92.01 as 267.99.
TEST(EulerConvention, DirectionsAndReadBack) {
    struct Case {
        Vector3 euler;
        Vector3 forward;
        Vector3 readBack;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}},
        {{0, 180, 0}, {0, 0, -1}, {0, 180, 0}},  // yaw 180 looks along -z
        {{0, 90, 0}, {1, 0, 0}, {0, 90, 0}},     // positive yaw turns right seen from above
        {{30, 0, 0}, {0, -0.5f, 0.866025f}, {30, 0, 0}},  // positive pitch looks down
        {{0, -92.01f, 0}, {-0.99939f, 0, -0.03508f}, {0, 267.99f, 0}},
        {{-20, 170, 0}, {0.16318f, 0.34202f, -0.92542f}, {340, 170, 0}},
    };
    for (const auto& c : cases) {
        Quaternion q = EulerToQuat(c.euler);
        ExpectNear(q * kForward, c.forward);
        ExpectNear(QuatToEuler(q), c.readBack, 2e-3f);
    }
}

TEST(EulerConvention, RollThenPitchThenYaw) {
    Quaternion q = EulerToQuat({10, 20, 30});
    // The product acts from right to left: roll about forward first, then pitch, then yaw.
    Quaternion manual = AngleAxis(20, kUp) * AngleAxis(10, kRight) * AngleAxis(30, kForward);
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1.0f, 1e-5f);
    ExpectNear(QuatToEuler(q), {10, 20, 30});
}

TEST(Interpolation, ClampsItsParameter) {
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    Quaternion a = Identity(), b = EulerToQuat({0, 90, 0});
    EXPECT_NEAR(Angle(Slerp(a, b, 5.0f), b), 0.0f, 1e-2f);
    EXPECT_NEAR(Angle(LerpQuat(a, b, -3.0f), a), 0.0f, 1e-2f);
}

TEST(RandomRanges, IntegersExcludeTheUpperEndFloatsIncludeBoth) {
    Random::Seed(1);
    bool sawZero = false, sawTwo = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawZero |= v == 0;
        sawTwo |= v == 2;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawZero && sawTwo);
    // With equal ends the integer range is empty, yet the call returns that end.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(0.5f, 0.5f), 0.5f);
}

TEST(TransformHierarchy, ReparentKeepsWorldPoseUnlessAsked) {
    // The world is shared by the process, so it is emptied before and after.
    World::Current().Clear();
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child");
    child->transform().SetPosition({10, 0, 5});
    child->transform().SetParent(&parent->transform());
    ExpectNear(child->transform().position(), {10, 0, 5});
    // The world offset (0, 0, 5) lies along the parent's local -x after its yaw of 90, and the
    // scale of 2 halves it: -2.5.
    ExpectNear(child->transform().localPosition(), {-2.5f, 0, 0});
    ExpectNear(child->transform().lossyScale(), {1, 1, 1});

    GameObject* other = GameObject::Create("other");
    other->transform().SetLocalPosition({1, 0, 0});
    // With false the local position stays (1, 0, 0), which the parent doubles and turns to world
    // -z.
    other->transform().SetParent(&parent->transform(), false);
    ExpectNear(other->transform().position(), {10, 0, -2});  // yaw 90 maps local +x to world -z
    EXPECT_EQ(parent->transform().GetChild(1), &other->transform());
    EXPECT_EQ(parent->transform().Find("child"), &child->transform());

    child->transform().LookAt(Vector3{10, 0, 100});
    ExpectNear(child->transform().forward(), {0, 0, 1});
    child->transform().Rotate({0, 90, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    World::Current().Clear();
}

TEST(Interpolation, AngleBetweenRotationsIsExactNearZero) {
    Quaternion q = EulerToQuat({12, 34, 56});
    // An arccosine of a float dot product just below 1 can be off by hundredths of a degree, more
    // than this tolerance.
    EXPECT_LT(Angle(q, q), 1e-3f);
    EXPECT_NEAR(Angle(q, q * AngleAxis(0.5f, kUp)), 0.5f, 1e-3f);
    // The angle is the shorter way round: 270 one way is 90 the other.
    EXPECT_NEAR(Angle(Identity(), EulerToQuat({0, 270, 0})), 90.0f, 1e-3f);
}
