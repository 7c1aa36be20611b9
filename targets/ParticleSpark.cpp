/*
 * Moves one shared emitter to the hit point and restarts it there.
 */
#include "targets/ParticleSpark.h"

void ParticleSpark::Start() {
    me = this;
    ps = GetComponent<render::ParticleSystem>();
}

void ParticleSpark::Create(const core::Vector3& pos) {
    transform().SetPosition(pos);
    if (ps) ps->Play();
}

ARCHERY_CLASS(ParticleSpark);
