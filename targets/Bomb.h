#pragma once
// A bomb: its first hit of any kind replaces it with its blast, which hits
// everything in reach, bombs included, so blasts chain.
#include "targets/DynamicObject.h"

class Bomb : public DynamicObject {
public:
    float effectScale = 1;       // the blast's size factor
    core::TemplateRef myObject;  // the blast, carrying a BombEffect

    bool active() override { return !isDestroyed; }
    void ApplyHit(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                  const core::Vector3& force) override;

    static void Reflect(core::ClassBuilder<Bomb>& c);

    void Start() override;

private:
    bool isDestroyed = false;
    core::Ref<core::GameObject> g;  // the blast, prepared inactive
};
