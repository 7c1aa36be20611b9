#pragma once
// The physics layer (on Bullet, which game code never sees): rigid bodies,
// colliders, character joints, and the world queries below. Layer masks come
// from core::Layers ("Default" is layer 0). Collision begins and trigger
// entered reach the components on the collider's object and on its body's
// object, after the physics step that found them.
#include <limits>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace core {

enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers says
    Ignore,
    Collide,
};

class Physics {
public:
    static constexpr uint32_t kAllLayers = Layers::kEverything;
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Read at every physics step.
    static inline Vector3 gravity{0, -9.81f, 0};
    static inline bool queriesHitTriggers = true;

    // The nearest collider the ray meets within `maxDistance` on the layers of
    // `layerMask`. Rays that start inside a collider do not hit it.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every collider that overlaps the sphere, each once.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a list the caller keeps, for queries made every frame; returns the count.
    static int OverlapSphereNonAlloc(
        const Vector3& center, float radius, std::vector<Collider*>& results,
        uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace core
