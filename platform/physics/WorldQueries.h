#pragma once
// Ray casts and sphere overlaps against the world as it stands. Switched-off
// colliders, colliders of inactive objects and layers outside the mask are
// skipped; what lies behind them is still found.
#include <btBulletCollisionCommon.h>

#include <vector>

#include "platform/physics/RaycastHit.h"

namespace core {
class Collider;
}

namespace physics {

class BodyTable;
class BulletWorld;
class ParkedBodies;

class WorldQueries {
public:
    // Both worlds are searched: parked bodies are hit like any other.
    WorldQueries(BulletWorld& bullet, const BodyTable& bodies, ParkedBodies& parked);

    bool Raycast(const core::Vector3& origin, const core::Vector3& direction, core::RaycastHit* hit,
                 float maxDistance, uint32_t layerMask, bool hitTriggers);
    void OverlapSphere(const core::Vector3& center, float radius, uint32_t layerMask,
                       bool hitTriggers, std::vector<core::Collider*>& results);

private:
    BulletWorld& bullet_;
    const BodyTable& bodies_;
    ParkedBodies& parked_;
    btSphereShape probeShape_{1};  // the sphere of overlaps that need GJK
};

}  // namespace physics
