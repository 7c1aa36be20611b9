#pragma once
// What a collider asks the physics layer to build, in its object's own
// (unscaled) space; the builder applies the object's scale.
#include <span>

#include "platform/core/Math.h"

namespace core {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Cylinder, Cone, ConvexHull };

    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};              // Box: full size; Cylinder: diameter, height, diameter
    float radius = 0.5f;                // Sphere, Capsule, Cone
    float height = 2;                   // Capsule (caps included), Cone
    int direction = 1;                  // Capsule: its axis, 0 = x, 1 = y, 2 = z
    std::span<const Vector3> points{};  // ConvexHull
};

}  // namespace core
