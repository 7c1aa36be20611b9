/*
 * Static entry points for physics queries, forwarded to the current PhysicsSystem. Without a
 * current system a ray hits nothing and an overlap finds nothing, so callers need no check of
 * their own.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsSystem.h"

namespace core {
namespace {

// An explicit Collide wins over the global switch; UseGlobal reads the switch at each query, and
// any other value leaves triggers out.
bool HitsTriggers(QueryTriggerInteraction triggers) {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // With no system, `hit` is left as the caller passed it.
    auto* system = physics::PhysicsSystem::Current();
    return system &&
           system->Raycast(origin, direction, &hit, maxDistance, layerMask, HitsTriggers(triggers));
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    auto* system = physics::PhysicsSystem::Current();
    // The null hit pointer asks for the yes-or-no answer alone.
    return system && system->Raycast(origin, direction, nullptr, maxDistance, layerMask,
                                     HitsTriggers(triggers));
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius,
                                              uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> results;
    OverlapSphereNonAlloc(center, radius, results, layerMask, triggers);
    return results;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                   std::vector<Collider*>& results, uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
    // Cleared before the system is looked up, so earlier results never linger, while the vector's
    // capacity stays for reuse.
    results.clear();
    if (auto* system = physics::PhysicsSystem::Current())
        system->OverlapSphere(center, radius, layerMask, HitsTriggers(triggers), results);
    return static_cast<int>(results.size());
}

}  // namespace core
