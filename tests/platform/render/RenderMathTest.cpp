/*
 * Pins down the conventions of the camera mathematics: left-handed axes, screen origin at the
 * bottom left, and depth measured in world units ahead of the eye. Most tests go through Project,
 * which chains pose, view, projection and viewport. The ray test runs the same chain backwards and
 * must meet the point it started from.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/backend/RenderMath.h"

namespace render {
namespace {

// x, y, width and height. The centre is (100, 50), and 200 / 100 matches the aspect of 2 given to
// the projections.
constexpr glm::vec4 kViewport{0, 0, 200, 100};

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
glm::quat Pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

glm::vec3 Project(const glm::vec3& eye, const glm::quat& rotation, const glm::vec3& world) {
    return WorldToScreenPoint(ViewFromCameraPose(eye, rotation), PerspectiveLH(60, 2, 0.1f, 100),
                              kViewport, world);
}

TEST(RenderMathTest, PointAheadAtYawZeroIsAtTheCentreAndInFront) {
    const glm::vec3 p = Project({0, 0, 0}, Yaw(0), {0, 0, 5});
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 50, 1e-3);
    // z is the distance in front of the camera, not a depth buffer value.
    EXPECT_NEAR(p.z, 5, 1e-4);
}

TEST(RenderMathTest, AxesKeepTheirScreenDirections) {
    EXPECT_GT(Project({0, 0, 0}, Yaw(0), {1, 0, 5}).x, 100);  // +x is right
    EXPECT_GT(Project({0, 0, 0}, Yaw(0), {0, 1, 5}).y, 50);   // +y is up (origin bottom-left)
    EXPECT_LT(Project({0, 0, 0}, Yaw(0), {0, 0, -5}).z, 0);   // behind the camera
}

TEST(RenderMathTest, RotationsFollowTheEngineConvention) {
    struct Case {
        const char* name;
        glm::quat rotation;
        glm::vec3 ahead;
    };
    const Case cases[] = {
        {"yaw 90 looks along +x", Yaw(90), {5, 0, 0}},
        {"yaw 180 looks along -z", Yaw(180), {0, 0, -5}},
        {"pitch 90 looks down", Pitch(90), {0, -5, 0}},
        {"yaw after pitch", Yaw(90) * Pitch(45), {3, -3, 0}},
    };
    for (const Case& c : cases) {
        // An eye away from the origin makes a wrong order of translation and rotation show up.
        const glm::vec3 p = Project({1, 2, 3}, c.rotation, glm::vec3(1, 2, 3) + c.ahead);
        EXPECT_NEAR(p.x, 100, 1e-2) << c.name;
        EXPECT_NEAR(p.y, 50, 1e-2) << c.name;
        EXPECT_GT(p.z, 0) << c.name;
    }
    // Positive yaw turns right: what was ahead now lies to the left.
    EXPECT_LT(Project({0, 0, 0}, Yaw(20), {0, 0, 5}).x, 100);
}

TEST(RenderMathTest, ScreenPointRayPassesThroughTheProjectedPoint) {
    const glm::vec3 eye(2, 1, -3);
    const glm::quat rotation = Yaw(30) * Pitch(10);
    const glm::mat4 view = ViewFromCameraPose(eye, rotation);
    const glm::mat4 projection = PerspectiveLH(50, 2, 0.3f, 100);
    const glm::vec3 world(4, 0.5f, 6);
    const glm::vec3 screen = WorldToScreenPoint(view, projection, kViewport, world);
    const Ray ray = ScreenPointToRay(view, projection, kViewport, glm::vec2(screen));
    const glm::vec3 toPoint = glm::normalize(world - ray.origin);
    EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-5f);
    // The ray starts on the near plane, so its origin lies 0.3 ahead of the eye along the view
    // direction.
    EXPECT_NEAR(glm::dot(ray.origin - eye, rotation * glm::vec3(0, 0, 1)), 0.3f, 1e-4f);
}

TEST(RenderMathTest, ViewportPixelsScaleTheNormalisedRectangle) {
    // 0.5 * 800 = 400 for both x and width, and 0.25 * 400 = 100 for the height.
    EXPECT_EQ(ViewportPixels({0.5f, 0, 0.5f, 0.25f}, {800, 400}), glm::vec4(400, 0, 400, 100));
}

}  // namespace
}  // namespace render
