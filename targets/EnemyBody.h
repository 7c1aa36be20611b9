#pragma once
// The body of an enemy, zombie or civilian. Its first effective hit puts it
// down: the character is swapped for a ragdoll in the same pose and look that flies
// off with the push, its key is collected, a carried bomb drops or goes off,
// and the level flow hears of a target down or a civilian lost.
// A movement script on the same object must run its first frame before this
// one (it sets isZombie, which picks the ragdoll).
#include "targets/DynamicObject.h"

class EnemyBody : public DynamicObject {
public:
    bool isActive = true;     // still counts; cleared by the first effective hit
    bool IsSivilian = false;  // a civilian who must not be shot
    bool isZombie = false;    // set by the movement script at its first frame
    float damageScale = 1;    // size of the carried bomb's blast

    bool active() override { return isActive; }
    void ApplyHit(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                  const core::Vector3& force) override;

    static void Reflect(core::ClassBuilder<EnemyBody>& c);

    void Start() override;

private:
    // Turns the carried bomb into a falling Bomb; with a hit transform it explodes at once.
    void PrepareBomb(const core::Vector3& point, core::Transform* myTransform, HitType hitType,
                     const core::Vector3& force);

    bool HasBomb = false;
    core::Ref<core::GameObject> g;          // the ragdoll, waiting inactive
    const core::Template* blast = nullptr;  // a carried bomb's, loaded with the stage
};
