/*
 * Describes the box from its current fields on each call, so a later size change needs a fresh
 * description.
 */
#include "platform/physics/BoxCollider.h"

namespace core {

ARCHERY_CLASS(BoxCollider);

void BoxCollider::Reflect(ClassBuilder<BoxCollider>& c) {
    c.Base<Collider>().Field("size", &BoxCollider::size_);
}

ColliderShape BoxCollider::shape() const {
    return {.kind = ColliderShape::Kind::Box, .center = center(), .size = size_};
}

}  // namespace core
