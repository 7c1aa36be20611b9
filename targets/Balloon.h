#pragma once
// A hovering balloon or drone. A hit pops it into debris and lets go of the
// load it holds by a character joint.
#include "targets/DynamicObject.h"

class Balloon : public DynamicObject {
public:
    core::TemplateRef myObject;  // the debris

    bool active() override { return !isDestroyed; }
    void ApplyHit(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                  const core::Vector3& force) override;

    static void Reflect(core::ClassBuilder<Balloon>& c);

    void Start() override;

private:
    bool isDestroyed = false;
    core::Ref<core::GameObject> g;
};
