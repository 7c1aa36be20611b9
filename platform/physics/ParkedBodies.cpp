/*
 * Moves sleeping kinematic bodies between the dynamics world and a query-only collision world. A
 * body is registered in one of the two at a time, and its broadphase proxy belongs to whichever
 * holds it. The collision filter group and mask live in that proxy, so each move has to carry them
 * across.
 */
#include "platform/physics/ParkedBodies.h"

#include "platform/physics/BulletWorld.h"

namespace physics {

namespace {

// Whether anything in a broadphase whose bounds meet `self`'s would be paired with it.
struct PairsWithAny : btBroadphaseAabbCallback {
    PairsWithAny(btBroadphaseProxy& self, const btOverlappingPairCache& pairs)
        : self(self), pairs(pairs) {}

    bool process(const btBroadphaseProxy* proxy) override {
        auto* other = const_cast<btBroadphaseProxy*>(proxy);
        // The body is still in the broadphase being searched, so it meets its own bounds and must
        // be skipped.
        if (other != &self && pairs.needsBroadphaseCollision(&self, other)) found = true;
        return !found;
    }

    btBroadphaseProxy& self;
    const btOverlappingPairCache& pairs;
    bool found = false;
};

struct Collect : btBroadphaseAabbCallback {
    explicit Collect(std::vector<btRigidBody*>& found) : found(found) {}

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (btRigidBody* body = btRigidBody::upcast(object)) found.push_back(body);
        return true;
    }

    std::vector<btRigidBody*>& found;
};

}  // namespace

ParkedBodies::ParkedBodies(BulletWorld& bullet)
    : bullet_(bullet),
      world_(&bullet.dispatcher(), &broadphase_, bullet.dispatcher().getCollisionConfiguration()) {}

// Members go in reverse order, world_ before the broadphase it uses. Its destructor still visits
// the bodies it holds, so those must be alive at that point.
ParkedBodies::~ParkedBodies() = default;

bool ParkedBodies::TryPark(btRigidBody& body) {
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    // The null check comes first because the neighbour test reads the proxy; that test comes last,
    // being the one that searches the world.
    if (!proxy || !body.isKinematicObject() || body.getActivationState() != ISLAND_SLEEPING ||
        body.getNumConstraintRefs() > 0 || BesideAnythingThatPairs(body))
        return false;
    // Read before the removal, which destroys the proxy holding them.
    const int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
    bullet_.world().removeRigidBody(&body);
    world_.addCollisionObject(&body, group, mask);
    return true;
}

// The body must be parked, as its proxy is read unchecked. Passing group and mask keeps Bullet
// from choosing its default filter.
void ParkedBodies::Return(btRigidBody& body) {
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    const int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
    world_.removeCollisionObject(&body);
    bullet_.world().addRigidBody(&body, group, mask);
}

void ParkedBodies::Remove(btRigidBody& body) {
    world_.removeCollisionObject(&body);
}

void ParkedBodies::FindIn(const btVector3& lo, const btVector3& hi,
                          std::vector<btRigidBody*>& found) {
    if (count() == 0) return;
    Collect collect(found);
    broadphase_.aabbTest(lo, hi, collect);
}

bool ParkedBodies::BesideAnythingThatPairs(btRigidBody& body) {
    // The same test Bullet's broadphase makes, so a parked body never misses a pair it had.
    btBroadphaseProxy& self = *body.getBroadphaseHandle();
    PairsWithAny pairs(self, *bullet_.world().getPairCache());
    bullet_.world().getBroadphase()->aabbTest(self.m_aabbMin, self.m_aabbMax, pairs);
    return pairs.found;
}

}  // namespace physics
