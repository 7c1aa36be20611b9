/*
 * Describes a sphere collider as plain unscaled data for the shape builder, and reflects its
 * radius beside the base fields.
 */
#include "platform/physics/SphereCollider.h"

namespace core {

ARCHERY_CLASS(SphereCollider);

void SphereCollider::Reflect(ClassBuilder<SphereCollider>& c) {
    c.Base<Collider>().Field("radius", &SphereCollider::radius_);
}

ColliderShape SphereCollider::shape() const {
    return {.kind = ColliderShape::Kind::Sphere, .center = center(), .radius = radius_};
}

}  // namespace core
