/*
 * Drives the physics world for the engine: a step applies queued changes, simulates, writes poses
 * back and only then reports contacts. Raycast and OverlapSphere share one preparation path, which
 * adds pending bodies on every call but syncs poses at most once per frame between steps. A
 * file-level pointer to the live system lets components reach the body and joint tables. The parts
 * hold references to one another, so construction and teardown follow a fixed order.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Time.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/JointTable.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/WorldQueries.h"

namespace physics {
namespace {

PhysicsSystem* g_current = nullptr;

const bool physicsSystemRegistered = core::RegisterSystem(
    core::SystemOrder::Physics,
    [](const core::EngineOptions&) { return std::make_unique<PhysicsSystem>(); });

}  // namespace

PhysicsSystem* PhysicsSystem::Current() {
    return g_current;
}

BodyTable* PhysicsSystem::CurrentBodies() {
    return g_current ? g_current->bodies_.get() : nullptr;
}

JointTable* PhysicsSystem::CurrentJoints() {
    return g_current ? g_current->joints_.get() : nullptr;
}

PhysicsSystem::PhysicsSystem() {
    // The callback reads bodies_, still null at this point, when it is called and not here, so the
    // world must not step before the body table exists.
    bullet_ = std::make_unique<BulletWorld>([this] { bodies_->RecordStepStart(); });
    joints_ = std::make_unique<JointTable>(*bullet_);
    bodies_ = std::make_unique<BodyTable>(*bullet_, *joints_);
    pairFilter_ = std::make_unique<PairFilter>(*bodies_);
    // Bullet keeps only a raw pointer to the filter, so the destructor clears it before freeing
    // the filter.
    bullet_->world().getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    contacts_ = std::make_unique<ContactTracker>();
    queries_ = std::make_unique<WorldQueries>(*bullet_, *bodies_, bodies_->parked());
    appliedGravity_ = core::Physics::gravity;
    bullet_->world().setGravity(ToBt(appliedGravity_));
    bodies_->ApplyGravity(appliedGravity_);
    g_current = this;
}

PhysicsSystem::~PhysicsSystem() {
    // A newer system may have taken the pointer over; only the one it names clears it.
    if (g_current == this) g_current = nullptr;
    // Constraints before the bodies they hold, bodies before the world.
    joints_->RemoveAll();
    queries_.reset();
    contacts_.reset();
    bodies_.reset();
    bullet_->world().getPairCache()->setOverlapFilterCallback(nullptr);
    pairFilter_.reset();
    joints_.reset();
    bullet_.reset();
}

void PhysicsSystem::BeginFrame() {
    // Bodies of objects destroyed last frame leave even while the world is frozen.
    bodies_->Flush(BodyTable::FlushMode::Full);
    joints_->Flush(*bodies_);
}

void PhysicsSystem::PhysicsStep(float step) {
    bodies_->Flush(BodyTable::FlushMode::Full);
    joints_->Flush(*bodies_);
    // Gravity is a plain static that game code may assign, so a change is noticed by comparing it
    // with the value last applied.
    if (core::Physics::gravity != appliedGravity_) {
        appliedGravity_ = core::Physics::gravity;
        bullet_->world().setGravity(ToBt(appliedGravity_));
        bodies_->ApplyGravity(appliedGravity_);
    }
    bodies_->SyncPoses();
    joints_->WakeWhatHangsFromMovingBodies();
    bodies_->ApplyForces();
    bullet_->Step(step);
    bodies_->WritePoses();
    bodies_->ParkSettled();
    contacts_->Collect(*bodies_, bullet_->dispatcher());
    // Reset before Dispatch, so a query made while contacts are delivered syncs poses again, even
    // in the same frame.
    querySyncFrame_ = -1;  // frame code moves things after the step; the next query looks again
    contacts_->Dispatch();
}

// The flush comes before the frame check: a body added after the frame's first query still joins
// before the next one, while one moved by then waits for a new frame or step.
void PhysicsSystem::PrepareQueries() {
    bodies_->Flush(BodyTable::FlushMode::AddOnly);
    if (querySyncFrame_ == core::Time::frameCount) return;
    bodies_->SyncPoses();
    querySyncFrame_ = core::Time::frameCount;
}

bool PhysicsSystem::Raycast(const core::Vector3& origin, const core::Vector3& direction,
                            core::RaycastHit* hit, float maxDistance, uint32_t layerMask,
                            bool hitTriggers) {
    PrepareQueries();
    return queries_->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

void PhysicsSystem::OverlapSphere(const core::Vector3& center, float radius, uint32_t layerMask,
                                  bool hitTriggers, std::vector<core::Collider*>& results) {
    PrepareQueries();
    queries_->OverlapSphere(center, radius, layerMask, hitTriggers, results);
}

int PhysicsSystem::bodyCount() const {
    return bodies_->inWorldCount();
}

}  // namespace physics
