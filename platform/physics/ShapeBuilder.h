#pragma once
// Turns a collider's shape description into a Bullet shape at the scale of
// the collider's object.
#include <btBulletCollisionCommon.h>

#include <memory>

#include "platform/physics/ColliderShape.h"

namespace physics {

struct BuiltShape {
    std::unique_ptr<btCollisionShape>
        shape;         // null when a dimension is zero: nothing to collide with
    float volume = 0;  // weighs the shape in its body's centre of mass
};

BuiltShape BuildShape(const core::ColliderShape& description, const core::Vector3& scale);

}  // namespace physics
