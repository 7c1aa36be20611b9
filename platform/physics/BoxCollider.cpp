#include "platform/physics/BoxCollider.h"

namespace core {

ARCHERY_CLASS(BoxCollider);

void BoxCollider::Reflect(ClassBuilder<BoxCollider>& c) {
    c.Base<Collider>().Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace core
