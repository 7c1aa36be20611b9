#pragma once
// A sphere around `center`; the object's largest scale axis scales the radius.
#include "platform/physics/Collider.h"

namespace core {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) { SetShapeField(radius_, radius); }

    ColliderShape shape() const override;

    static void Reflect(ClassBuilder<SphereCollider>& c);

private:
    float radius_ = 0.5f;
};

}  // namespace core
