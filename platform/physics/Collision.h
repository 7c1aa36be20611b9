#pragma once
// What "collision begins" reports to the components of one side: the other
// collider, its body, how fast the two met and where they touch.
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/ContactPoint.h"

namespace core {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the other collider's body, if any
    Ref<GameObject>
        gameObject;  // the other body's object, or the other collider's when it has no body
    Ref<Transform> transform;  // that object's transform
    // The other side's velocity minus this side's, as they met.
    Vector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace core
