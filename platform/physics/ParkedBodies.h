#pragma once
// Frozen props, hundreds in a stage, would cost every step even asleep:
// Bullet walks every object it holds (bounds, kinematic states, islands,
// motion states). A kinematic body that is asleep, held by no joint and
// beside nothing Bullet would pair it with is parked instead: out of the
// dynamics world, in a world that only answers ray casts and overlaps, so it
// costs nothing until something could touch or move it. The body table
// decides when a body parks and when it comes back.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace physics {

class BulletWorld;

class ParkedBodies {
public:
    explicit ParkedBodies(BulletWorld& bullet);
    ~ParkedBodies();
    ParkedBodies(const ParkedBodies&) = delete;
    ParkedBodies& operator=(const ParkedBodies&) = delete;

    // Moves the body out of the dynamics world if it may rest there; false if it stays.
    bool TryPark(btRigidBody& body);
    // Back in the dynamics world, asleep and where it was.
    void Return(btRigidBody& body);
    // Leaves for good (the body is rebuilt or gone).
    void Remove(btRigidBody& body);
    // The parked bodies whose bounds meet the box, appended to `found`.
    void FindIn(const btVector3& lo, const btVector3& hi, std::vector<btRigidBody*>& found);

    // Where queries find the parked bodies, beside the dynamics world.
    btCollisionWorld& world() { return world_; }
    int count() const { return world_.getNumCollisionObjects(); }

private:
    bool BesideAnythingThatPairs(btRigidBody& body);

    BulletWorld& bullet_;
    // No pairs: nothing in here is ever tested against anything else.
    btNullPairCache noPairs_;
    btDbvtBroadphase broadphase_{&noPairs_};
    btCollisionWorld world_;
};

}  // namespace physics
