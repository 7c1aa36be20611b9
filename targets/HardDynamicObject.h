#pragma once
// A prop that cannot be destroyed (stone, metal): an arrow only sparks on it,
// collisions and blasts push it.
#include "targets/DynamicObject.h"

class HardDynamicObject : public DynamicObject {
public:
    bool active() override { return true; }
    void ApplyHit(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                  const core::Vector3& force) override;

    static void Reflect(core::ClassBuilder<HardDynamicObject>& c) { c.Base<DynamicObject>(); }
};
