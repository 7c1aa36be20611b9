/*
 * Angle, rotation, interpolation and stepping helpers built on glm. Angles are degrees at the
 * interface and become radians only around the trigonometry. EulerToQuat and QuatToEuler must keep
 * the same rotation order, since the second takes apart the matrix that the first one's product
 * forms. The interpolators clamp t to 0..1, so they do not extrapolate.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace core {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

// Expects an angle already within 0 to 360: 270 becomes -90, while 180 stays 180.
float SignedAngle(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

float WrapAngle(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // Adding 360 to a tiny negative remainder such as -1e-6 rounds to exactly 360 in float, which
    // must read as 0.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

// The axis may have any length except zero, which cannot be normalized.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quaternion Identity() {
    return Quaternion(1, 0, 0, 0);
}

Quaternion EulerToQuat(const Vector3& degrees) {
    // The rightmost factor acts first: a vector is turned about z, then x, then y.
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) *
           AngleAxis(degrees.z, kForward);
}

Vector3 QuatToEuler(const Quaternion& q) {
    // M = Ry · Rx · Rz; read the angles off the matrix elements.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes by column first; this lets the formulas below use row and column.
    auto at = [&](int row, int col) { return m[col][row]; };
    // This element is -sin(x). Rounding can push it just past 1, where asin would return NaN.
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line and cannot be told
        // apart, so y takes the whole turn.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    auto clean = [](float degrees) {
        float w = WrapAngle(degrees);
        // Float noise around a whole angle should not read back as 359.9999.
        float rounded = std::round(w * 1e4f) / 1e4f;
        return rounded >= 360.0f ? 0.0f : rounded;
    };
    return {clean(x * kRadToDeg), clean(y * kRadToDeg), clean(z * kRadToDeg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return Identity();
    Vector3 z = glm::normalize(forward);
    Vector3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Forward parallel to up: any perpendicular will do.
        x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kRight, z);
    }
    x = glm::normalize(x);
    // Rebuilt from z and x because the given up need not be perpendicular to forward.
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}
Quaternion LerpQuat(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // b and -b are the same rotation; picking the one on a's side blends along the shorter way.
    Quaternion target = glm::dot(a, b) < 0 ? -b : b;
    Quaternion blended(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t,
                       a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t);
    return glm::normalize(blended);
}
float DeltaAngle(float a, float b) {
    // The shortest signed turn from a to b: 350 to 10 gives -340, wrapped to 20; 10 to 350 gives
    // 340, then -20.
    float d = WrapAngle(b - a);
    return d > 180.0f ? d - 360.0f : d;
}
float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // Landing on the target prevents overshoot, and the tiny-length test keeps the division below
    // away from zero.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}
float Angle(const Quaternion& a, const Quaternion& b) {
    // atan2 of the relative rotation stays exact near zero, where acos of a dot product does not.
    Quaternion r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // Taking the absolute w treats a quaternion and its negative alike, so the result stays within
    // 0 to 180.
    return 2.0f * std::atan2(v, std::abs(r.w)) * kRadToDeg;
}

}  // namespace core
