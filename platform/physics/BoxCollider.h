#pragma once
// A box of `size` around `center`, in the object's own space.
#include "platform/physics/Collider.h"

namespace core {

class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size) { SetShapeField(size_, size); }

    ColliderShape shape() const override;

    static void Reflect(ClassBuilder<BoxCollider>& c);

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace core
