#pragma once
// The ragdoll that replaces a downed character: it takes over the character's
// pose bone by bone, the hit bone gets the push and bursts into debris, and a
// head shot sends a copy of the head flying while the ragdoll's own shrinks.
#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"

class EnemyRagDoll : public core::Component {
public:
    void Create(core::Transform* hip, core::Transform* hitBone, const core::Vector3& force,
                const core::Vector3& point);

    render::SurfaceMaterial setMaterial;  // given to the debris pieces

    static void Reflect(core::ClassBuilder<EnemyRagDoll>& c) {
        c.Field("setMaterial", &EnemyRagDoll::setMaterial);
    }

private:
    void BurstDebris(core::Transform& bone, const core::Vector3& point);
};
