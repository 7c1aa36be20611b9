#pragma once
// The one spark emitter of the play scene, moved to each arrow hit on a hard prop.
#include "platform/core/Core.h"
#include "platform/render/ParticleSystem.h"

class ParticleSpark : public core::Component {
public:
    static inline core::Ref<ParticleSpark> me;

    void Create(const core::Vector3& pos);

    core::Ref<render::ParticleSystem> ps;

    void Start() override;
};
