/*
 * Collects the colliders around the blast first, then passes a hit with a distance-dependent push
 * to the active dynamic objects among them. Update afterwards just counts down to the blast's own
 * removal.
 */
#include "targets/BombEffect.h"

#include <glm/glm.hpp>

#include "audio/Audio.h"
#include "platform/physics/Physics.h"
#include "targets/DynamicObject.h"

void BombEffect::Start() {
    const core::Vector3 c = transform().position();
    const float r = 2 * transform().localScale().x;
    // Handles, not pointers: the hits below switch objects off and add bodies.
    std::vector<core::Ref<core::Collider>> found;
    for (core::Collider* k : core::Physics::OverlapSphere(c, r, core::Layers::GetMask({"Default"}),
                                                          core::QueryTriggerInteraction::Collide))
        found.emplace_back(k);
    for (const auto& k : found) {
        if (!k) continue;
        auto* dynamic = k->GetComponent<DynamicObject>();
        // Checked at the moment of the hit, because an earlier hit in this loop may have made the
        // object inactive.
        if (!dynamic || !dynamic->active()) continue;
        const core::Vector3 p = k->transform().position();
        const core::Vector3 offset = p - c;
        const float dist = glm::length(offset);
        // Beyond one unit past the radius the factor turns negative and pulls inwards.
        const core::Vector3 direction = dist > 0 ? offset / dist : core::Vector3(0, 0, 0);
        // The push falls off linearly: with r = 2 it is 20000 at distance 1, 10000 at distance 2
        // and zero at 3. A collider's position can lie outside the sphere that its surface
        // touches.
        dynamic->ApplyHit(c, &k->transform(), DynamicObject::HitType::Blast,
                          direction * ((r - dist + 1) * 10000));
    }
    VibrationManager::Request(300);
}

void BombEffect::Update() {
    timer += core::Time::deltaTime;
    if (timer >= 1.5f) core::Destroy(&gameObject());
}

ARCHERY_CLASS(BombEffect);
