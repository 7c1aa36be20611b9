#pragma once
// A convex mesh: the hull of `points` when the designer lists them, else the
// primitive named by `mesh` ("Box", "Sphere", "Capsule", "Cylinder", "Cone",
// the renderer's primitives at their default sizes), scaled by `size` and
// placed at `center`.
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace core {

class MeshCollider : public Collider {
public:
    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string mesh);
    const std::vector<Vector3>& points() const { return points_; }
    void SetPoints(std::vector<Vector3> points) { SetShapeField(points_, std::move(points)); }
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size) { SetShapeField(size_, size); }

    // An unknown mesh name is logged once and built as a box.
    ColliderShape shape() const override;

    static void Reflect(ClassBuilder<MeshCollider>& c);

private:
    std::string mesh_ = "Box";
    std::vector<Vector3> points_;
    Vector3 size_{1, 1, 1};
    mutable bool reportedUnknownMesh_ = false;
};

}  // namespace core
