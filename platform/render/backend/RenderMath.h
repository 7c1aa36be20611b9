#pragma once

// Camera maths for the engine's left-handed, y-up, +z-forward space. The
// matrices map into OpenGL clip space: a point ahead of the camera (+z in
// camera space) is visible, +x stays right on screen and +y stays up.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

glm::mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane);

// World to camera space for a camera at position whose rotation turns +z
// into its forward direction.
glm::mat4 ViewFromCameraPose(const glm::vec3& position, const glm::quat& rotation);

// A viewport in pixels (x, y, width, height; origin bottom-left) from a
// normalised camera rectangle.
glm::vec4 ViewportPixels(const glm::vec4& normalizedRect, const glm::ivec2& screenSize);

// Pixel position (origin bottom-left) of a world point; z is its distance in
// front of the camera, negative when it lies behind.
glm::vec3 WorldToScreenPoint(const glm::mat4& view, const glm::mat4& projection,
                             const glm::vec4& viewportPixels, const glm::vec3& world);

struct Ray {
    glm::vec3 origin{0.0f};  // on the near plane
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

Ray ScreenPointToRay(const glm::mat4& view, const glm::mat4& projection,
                     const glm::vec4& viewportPixels, const glm::vec2& screenPoint);

}  // namespace render
