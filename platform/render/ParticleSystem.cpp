/*
 * Runs particles on the CPU: Update advances the clock, emits due bursts and the steady rate
 * through Emit, then ages and moves the live particles and drops the expired ones. Play resets
 * only the emission state, so particles already in flight live on, and Stop leaves them too unless
 * told to clear.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

namespace render {

ARCHERY_CLASS(ParticleSystem);

void ParticleSystem::Reflect(core::ClassBuilder<ParticleSystem>& c) {
    c.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("additive", &ParticleSystem::additive)
        .Method("Play", &ParticleSystem::Play);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    core::Vector3 origin = transform().position();
    core::Quaternion rotation = transform().rotation();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction inside the cone around forward (or any direction for a sphere).
        float cosMax = std::cos(glm::radians(std::min(shapeAngle, 180.0f)));
        // Picking z evenly between the cosine of the half-angle and 1 spreads the directions
        // evenly over the cone's cap; an angle of 180 gives -1 to 1, the whole sphere.
        float z = core::Random::Range(cosMax, 1.0f);
        float phi = core::Random::Range(0.0f, 6.2831853f);
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        core::Vector3 dir = rotation * core::Vector3(r * std::cos(phi), r * std::sin(phi), z);
        Live p;
        p.position = origin + dir * core::Random::Range(0.0f, shapeRadius);
        p.velocity = dir * core::Random::Range(startSpeed.x, startSpeed.y);
        p.age = 0;
        // The floor keeps ColorAt and SizeAt from dividing by zero.
        p.lifetime = std::max(0.01f, core::Random::Range(startLifetime.x, startLifetime.y));
        p.size = core::Random::Range(startSize.x, startSize.y);
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    float dt = useUnscaledTime ? core::Time::unscaledDeltaTime : core::Time::deltaTime;
    if (dt <= 0) return;
    if (playing_) {
        elapsed_ += dt;
        // Bursts are listed in time order.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= elapsed_)
            Emit(bursts[nextBurst_++].count);
        // Fractions of a particle carry over: a rate of 30 at 0.02 s adds 0.6 a frame, so the
        // first frame emits none and the second emits one, leaving 0.2 owed.
        emitDebt_ += rateOverTime * dt;
        int whole = static_cast<int>(emitDebt_);
        if (whole > 0) {
            Emit(whole);
            // The debt is paid even if maxParticles cut the emission short, so no backlog pours
            // out later.
            emitDebt_ -= static_cast<float>(whole);
        }
        if (elapsed_ >= duration) {
            if (looping) {
                // Restarting at 0 drops the time past duration, while the fractional debt is kept.
                elapsed_ = 0;
                nextBurst_ = 0;
            } else {
                playing_ = false;
            }
        }
    }
    core::Vector3 gravity(0, -9.81f * gravityModifier, 0);
    for (Live& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this frame's gravity already counts in the move.
        // Particles emitted above take this step too.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Live& p) { return p.age >= p.lifetime; });
}

core::Color ParticleSystem::ColorAt(const Live& p) const {
    return core::Lerp(startColor, endColor, p.age / p.lifetime);
}
float ParticleSystem::SizeAt(const Live& p) const {
    return p.size * core::Lerp(1.0f, endSize, p.age / p.lifetime);
}

}  // namespace render
