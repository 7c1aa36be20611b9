#pragma once
// Bullet's objects for one world: collision configuration, dispatcher,
// broadphase, solver and the dynamics world, with the settings the game
// relies on (resting bodies sleep after a second; only moving bodies have
// their bounds refreshed).
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>

namespace physics {

// Broadphase groups. Which pairs are tested is decided by PairFilter.
enum CollisionGroup : int {
    kDynamicGroup = 1,
    kKinematicGroup = 2,  // kinematic bodies, and triggers that ride on a body
    kStaticGroup = 4,
    kTriggerGroup = 8,
};

class BulletWorld {
public:
    // `beforeTick` runs inside each step once kinematic velocities are known and before contacts
    // are solved.
    explicit BulletWorld(std::function<void()> beforeTick);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }

    // Exactly one Bullet step of `step` seconds.
    void Step(float step);

    // Wakes every simulated body in contact with `object` (it is about to leave or change).
    void WakeTouching(const btCollisionObject& object);

private:
    static void PreTick(btDynamicsWorld* world, btScalar step);

    std::function<void()> beforeTick_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace physics
