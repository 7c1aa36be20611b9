/*
 * Turns the capsule's current fields into a shape description, correcting a bad axis in the result
 * but not in the field.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/Core.h"

namespace core {

ARCHERY_CLASS(CapsuleCollider);

void CapsuleCollider::Reflect(ClassBuilder<CapsuleCollider>& c) {
    c.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

ColliderShape CapsuleCollider::shape() const {
    // SetDirection takes any int, so the check sits here and logs on each call while the value
    // stays bad.
    if (direction_ < 0 || direction_ > 2)
        LogError("CapsuleCollider on ", gameObject().name, ": direction must be 0, 1 or 2, not ",
                 direction_);
    return {.kind = ColliderShape::Kind::Capsule,
            .center = center(),
            .radius = radius_,
            .height = height_,
            .direction = std::clamp(direction_, 0, 2)};
}

}  // namespace core
