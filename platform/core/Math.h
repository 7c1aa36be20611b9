#pragma once
// Vector maths in the engine's convention: left-handed, y up, +z forward.
// Euler angles are degrees applied roll (z), then pitch (x), then yaw (y),
// so a rotation is yaw · pitch · roll; positive pitch looks down, positive
// yaw turns right seen from above.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace core {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

inline constexpr Vector3 kForward{0, 0, 1};
inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kRight{1, 0, 0};

Quaternion EulerToQuat(const Vector3& degrees);
// Angles in [0, 360) each.
Vector3 QuatToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
Quaternion Identity();

// Interpolations clamp their parameter to [0, 1].
float Clamp01(float t);
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Component-wise blend, normalised; cheaper than Slerp and what animation blends use.
Quaternion LerpQuat(const Quaternion& a, const Quaternion& b, float t);
float LerpAngle(float a, float b, float t);
// Shortest signed difference from a to b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
// Angle between two rotations in degrees.
float Angle(const Quaternion& a, const Quaternion& b);
// Wraps any angle into [0, 360).
float WrapAngle(float degrees);
// An angle of [0, 360) as one of (-180, 180]: a pitch read back from Euler angles.
float SignedAngle(float degrees);

}  // namespace core
