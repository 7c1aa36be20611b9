#pragma once
// A wooden or glass piece: any hit breaks it into its debris. Tagged "Glass"
// it sounds like glass, else like wood.
#include "targets/DynamicObject.h"

class BreakableDynamicObject : public DynamicObject {
public:
    core::TemplateRef myObject;  // the debris; its children are the pieces

    bool active() override { return !isDestroyed; }
    void ApplyHit(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                  const core::Vector3& force) override;

    static void Reflect(core::ClassBuilder<BreakableDynamicObject>& c);

    void Start() override;

private:
    bool isDestroyed = false;
    core::Ref<core::GameObject> g;  // the debris, prepared inactive
};
