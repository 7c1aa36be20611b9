/*
 * Builds the camera matrices and converts between world points and screen pixels.
 * WorldToScreenPoint and ScreenPointToRay are opposite directions of the same mapping, so they
 * need the same view, projection and pixel viewport.
 */
#include "platform/render/backend/RenderMath.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

glm::mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
}

// Inverts the camera's pose: move by -position first, then undo the rotation. The conjugate is the
// inverse only for a unit quaternion, hence the normalize. An unrotated camera at (0, 0, -10) sees
// the world origin at (0, 0, 10).
glm::mat4 ViewFromCameraPose(const glm::vec3& position, const glm::quat& rotation) {
    return glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) *
           glm::translate(glm::mat4(1.0f), -position);
}

glm::vec4 ViewportPixels(const glm::vec4& normalizedRect, const glm::ivec2& screenSize) {
    const glm::vec2 size(screenSize);
    return {normalizedRect.x * size.x, normalizedRect.y * size.y, normalizedRect.z * size.x,
            normalizedRect.w * size.y};
}

glm::vec3 WorldToScreenPoint(const glm::mat4& view, const glm::mat4& projection,
                             const glm::vec4& viewportPixels, const glm::vec3& world) {
    const glm::vec4 viewPoint = view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection * viewPoint;
    // Points on the camera plane have no projection; keep them finite.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Maps -1..1 onto the viewport: x = 0 in (960, 0, 960, 1080) gives 960 + 0.5 * 960 = 1440.
    return {viewportPixels.x + (ndc.x * 0.5f + 0.5f) * viewportPixels.z,
            viewportPixels.y + (ndc.y * 0.5f + 0.5f) * viewportPixels.w, viewPoint.z};
}

Ray ScreenPointToRay(const glm::mat4& view, const glm::mat4& projection,
                     const glm::vec4& viewportPixels, const glm::vec2& screenPoint) {
    // The viewport's width and height must not be zero here.
    const glm::vec2 ndc((screenPoint.x - viewportPixels.x) / viewportPixels.z * 2.0f - 1.0f,
                        (screenPoint.y - viewportPixels.y) / viewportPixels.w * 2.0f - 1.0f);
    const glm::mat4 inverse = glm::inverse(projection * view);
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // Each point needs its own divide by w before the two are subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

}  // namespace render
