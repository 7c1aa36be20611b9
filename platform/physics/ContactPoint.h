#pragma once
// One point where two colliders touch.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace core {

class Collider;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};  // from the other collider towards this one
    float separation = 0;     // negative while they overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

}  // namespace core
