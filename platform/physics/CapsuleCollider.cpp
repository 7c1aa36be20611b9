#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/Core.h"

namespace core {

ARCHERY_CLASS(CapsuleCollider);

void CapsuleCollider::Reflect(ClassBuilder<CapsuleCollider>& c) {
    c.Base<Collider>()
        .Field("center", &CapsuleCollider::center_)
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    if (direction_ < 0 || direction_ > 2)
        LogError("CapsuleCollider on ", gameObject().name, ": direction must be 0, 1 or 2, not ",
                 direction_);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = std::clamp(direction_, 0, 2);
    return s;
}

}  // namespace core
