#pragma once
// Decides which pairs Bullet tests at all (BodyTable::ShouldPair): solid
// pairs need a simulated body; triggers need something that moves and never
// report the body they ride on.
#include <btBulletCollisionCommon.h>

#include "platform/physics/BodyTable.h"

namespace physics {

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const BodyTable& bodies) : bodies_(bodies) {}

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return bodies_.ShouldPair(
            *static_cast<const btCollisionObject*>(a->m_clientObject), a->m_collisionFilterGroup,
            *static_cast<const btCollisionObject*>(b->m_clientObject), b->m_collisionFilterGroup);
    }

private:
    const BodyTable& bodies_;
};

}  // namespace physics
