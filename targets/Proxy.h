#pragma once
// Sits on each body-part collider of an enemy and passes its hits on to the
// enemy's body. It has no rigid body of its own and never settles or wakes.
#include "targets/DynamicObject.h"

class EnemyBody;

class Proxy : public DynamicObject {
public:
    core::Ref<EnemyBody> body;  // the enemy that owns this collider

    bool active() override;
    void ApplyHit(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                  const core::Vector3& force) override;

    static void Reflect(core::ClassBuilder<Proxy>& c) { c.Base<DynamicObject>(); }

    // None of the base creation: no body, no stabilisation.
    void Awake() override {}
};
