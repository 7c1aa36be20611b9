#pragma once
// Turns a collision into a hit on the dynamic object of the same scene object.
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

class DynamicObject;

class DestroyOnHit : public core::Component {
public:
    bool check =
        false;  // every collision counts, also while settling and with what it touched then
    bool isZombie = false;  // set on zombies by their movement script
    bool IsPeople = false;  // set on civilians by their body

    static void Reflect(core::ClassBuilder<DestroyOnHit>& c) {
        c.Field("check", &DestroyOnHit::check);
    }

    void Awake() override;
    void OnCollisionEnter(const core::Collision& collision) override;

private:
    core::Ref<DynamicObject> myDynamic;
};
