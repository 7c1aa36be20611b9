#pragma once
// The ragdoll that replaces a downed character: it takes over the character's
// pose bone by bone, the hit bone gets the push and bursts into debris, and a
// head shot sends a copy of the head flying while the ragdoll's own shrinks.
#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"

class EnemyRagDoll : public core::Component {
public:
    // Dresses the waiting ragdoll as the character it will replace, so a struck
    // civilian falls as that civilian: the character's scale, each bone's mesh and
    // material, and what it wears on its bones (hats, armour, weapons: the pieces
    // that only draw). The template brings the skeleton and its physics.
    void TakeLook(const core::Transform& character);
    void Create(core::Transform* hip, core::Transform* hitBone, const core::Vector3& force,
                const core::Vector3& point);
    // Finds the debris template of every bone a hit can strike (named after
    // the bone, ':' written '_'), so a hit loads nothing.
    void LoadDebris();

    render::SurfaceMaterial setMaterial;  // given to the debris pieces

    static void Reflect(core::ClassBuilder<EnemyRagDoll>& c) {
        c.Field("setMaterial", &EnemyRagDoll::setMaterial);
    }

private:
    void BurstDebris(core::Transform& bone, const core::Vector3& point);

    struct BoneDebris {
        const core::Transform* bone;  // one of this ragdoll's own, so it lives as long
        const core::Template* debris;
    };
    std::vector<BoneDebris> debris_;
};
