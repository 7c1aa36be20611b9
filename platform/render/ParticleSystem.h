#pragma once
// CPU particles: bursts and a rate, lifetime, speed, size and colour ranges,
// gravity; simulated in world space on scaled or unscaled time.
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Registered.h"

namespace render {

struct ParticleBurst {
    float time = 0;
    int count = 10;
    static void Reflect(core::ClassBuilder<ParticleBurst>& c) {
        c.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
    }
};

class ParticleSystem : public Registered<ParticleSystem> {
public:
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    core::Vector2 startLifetime{0.5f, 1.0f};  // min, max seconds
    core::Vector2 startSpeed{2, 4};
    core::Vector2 startSize{0.05f, 0.15f};
    core::Color startColor{1, 1, 1, 1};
    core::Color endColor{1, 1, 1, 0};  // colour at the end of a particle's life
    float endSize = 1;                 // size at the end of life, times its start size
    float gravityModifier = 0;
    float rateOverTime = 0;
    std::vector<ParticleBurst> bursts;
    float shapeRadius = 0.05f;
    float shapeAngle = 25;  // cone half-angle around the object's forward; 180 emits all around
    int maxParticles = 500;
    bool additive = false;

    static void Reflect(core::ClassBuilder<ParticleSystem>& c);

    void Play();
    void Stop(bool clear = false);
    void Emit(int count);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Still playing or still has live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }

    struct Live {
        core::Vector3 position, velocity;
        float age, lifetime, size;
    };
    const std::vector<Live>& particles() const { return particles_; }
    core::Color ColorAt(const Live& p) const;
    float SizeAt(const Live& p) const;

    void Awake() override;
    void Update() override;

private:
    std::vector<Live> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
};

}  // namespace render
