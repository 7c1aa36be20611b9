#include "platform/physics/BulletWorld.h"

namespace physics {

BulletWorld::BulletWorld(std::function<void()> beforeTick) : beforeTick_(std::move(beforeTick)) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get());
    // Sleeping and static bodies keep their bounds; moved ones are refreshed one by one.
    world_->setForceUpdateAllAabbs(false);
    world_->setInternalTickCallback(&BulletWorld::PreTick, this, true);
    // A body at rest for a second sleeps (Bullet's default of two keeps settled piles awake too
    // long).
    gDeactivationTime = 1.0f;
}

BulletWorld::~BulletWorld() = default;

void BulletWorld::PreTick(btDynamicsWorld* world, btScalar) {
    static_cast<BulletWorld*>(world->getWorldUserInfo())->beforeTick_();
}

void BulletWorld::Step(float step) {
    // No sub-stepping: the engine already runs fixed steps.
    world_->stepSimulation(step, 0, step);
}

void BulletWorld::WakeTouching(const btCollisionObject& object) {
    int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                         : m->getBody1() == &object ? m->getBody0()
                                                                    : nullptr;
        if (other) const_cast<btCollisionObject*>(other)->activate();
    }
}

}  // namespace physics
