/*
 * Describes a mesh collider's geometry to the physics layer as a hull or a primitive, worked out
 * afresh from its fields at each call of shape(). Setters go through SetShapeField, so a change
 * also marks the body for rebuilding.
 */
#include "platform/physics/MeshCollider.h"

#include <algorithm>

#include "platform/core/Core.h"

namespace core {

ARCHERY_CLASS(MeshCollider);

void MeshCollider::Reflect(ClassBuilder<MeshCollider>& c) {
    c.Base<Collider>()
        .Field("mesh", &MeshCollider::mesh_)
        .Field("points", &MeshCollider::points_)
        .Field("size", &MeshCollider::size_);
}

void MeshCollider::SetMesh(std::string mesh) {
    reportedUnknownMesh_ = false;  // a new name earns its own error
    SetShapeField(mesh_, std::move(mesh));
}

ColliderShape MeshCollider::shape() const {
    using Kind = ColliderShape::Kind;
    ColliderShape s{.center = center(), .size = size_};
    if (!points_.empty()) {
        s.kind = Kind::ConvexHull;
        // A view into points_, not a copy: it is valid until the list changes or the collider
        // goes.
        s.points = points_;
        return s;
    }
    // The renderer's primitives: unit cube, sphere of diameter 1, capsule and
    // cylinder 2 high and 1 across, cone 1 high and 1 across.
    float across = std::max(std::abs(size_.x), std::abs(size_.z));
    // With size (1, 3, 2), across is 2: the sphere gets radius 1.5, the capsule radius 1 and
    // height 6, the cylinder size (1, 6, 2), the cone radius 1 and height 3. Round shapes take the
    // larger extent.
    if (mesh_ == "Sphere") {
        s.kind = Kind::Sphere;
        s.radius = 0.5f * std::max(across, std::abs(size_.y));
    } else if (mesh_ == "Capsule") {
        s.kind = Kind::Capsule;
        s.radius = 0.5f * across;
        s.height = 2 * size_.y;
    } else if (mesh_ == "Cylinder") {
        s.kind = Kind::Cylinder;
        s.size = {size_.x, 2 * size_.y, size_.z};
    } else if (mesh_ == "Cone") {
        s.kind = Kind::Cone;
        s.radius = 0.5f * across;
        s.height = size_.y;
    } else {
        if (mesh_ != "Box" && !reportedUnknownMesh_) {
            LogError("MeshCollider on ", gameObject().name, ": unknown mesh '", mesh_,
                     "', built as a box");
            reportedUnknownMesh_ = true;
        }
        s.kind = Kind::Box;
    }
    return s;
}

}  // namespace core
