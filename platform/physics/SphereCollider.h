#pragma once
// A sphere around `center`; the object's largest scale axis scales the radius.
#include "platform/physics/Collider.h"

namespace core {

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape shape() const override;

    static void Reflect(ClassBuilder<SphereCollider>& c);

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace core
