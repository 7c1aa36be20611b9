#pragma once
// A capsule around `center` along one of the object's axes (`direction`
// 0 = x, 1 = y, 2 = z); `height` includes both caps.
#include "platform/physics/Collider.h"

namespace core {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) { SetShapeField(radius_, radius); }
    float height() const { return height_; }
    void SetHeight(float height) { SetShapeField(height_, height); }
    int direction() const { return direction_; }
    void SetDirection(int direction) { SetShapeField(direction_, direction); }

    // A direction outside 0..2 is logged and taken as the nearest axis.
    ColliderShape shape() const override;

    static void Reflect(ClassBuilder<CapsuleCollider>& c);

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace core
