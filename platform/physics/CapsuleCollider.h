#pragma once
// A capsule around `center` along one of the object's axes (`direction`
// 0 = x, 1 = y, 2 = z); `height` includes both caps.
#include "platform/physics/Collider.h"

namespace core {

class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int direction);

    ColliderShape shape() const override;

    static void Reflect(ClassBuilder<CapsuleCollider>& c);

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace core
