#include "platform/physics/SphereCollider.h"

namespace core {

ARCHERY_CLASS(SphereCollider);

void SphereCollider::Reflect(ClassBuilder<SphereCollider>& c) {
    c.Base<Collider>()
        .Field("center", &SphereCollider::center_)
        .Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

}  // namespace core
