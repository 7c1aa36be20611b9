#pragma once
// The nearest thing a ray cast found. Live handles: a hit kept for later
// reads as absent once its object is gone.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace core {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's body, if any
    Ref<Transform> transform;  // the body's transform, or the collider's when it has no body
};

}  // namespace core
