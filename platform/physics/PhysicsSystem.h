#pragma once
// The engine system that owns the physics world. Each fixed step: bring new,
// changed and code-moved bodies into the world, run Bullet for exactly one
// step, write simulated poses back to their transforms, then deliver the
// collisions and trigger entries that began in that step. Game code uses the
// components and core::Physics; tests and benchmarks may drive a step here.
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace physics {

class BodyTable;
class BulletWorld;
class ContactTracker;
class JointTable;
class PairFilter;
class WorldQueries;

class PhysicsSystem : public core::EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The live system, or null before the engine has made one.
    static PhysicsSystem* Current();
    // Its tables, where components report their changes; null as above, when
    // there is nothing to report to.
    static BodyTable* CurrentBodies();
    static JointTable* CurrentJoints();

    void BeginFrame() override;
    void PhysicsStep(float step) override;

    bool Raycast(const core::Vector3& origin, const core::Vector3& direction, core::RaycastHit* hit,
                 float maxDistance, uint32_t layerMask, bool hitTriggers);
    void OverlapSphere(const core::Vector3& center, float radius, uint32_t layerMask,
                       bool hitTriggers, std::vector<core::Collider*>& results);

    BodyTable& bodies() { return *bodies_; }
    JointTable& joints() { return *joints_; }
    // Bodies in the world now (static, trigger and rigid), for tests and benchmarks.
    int bodyCount() const;

private:
    // New bodies join and moved ones are placed before a query, once per frame.
    void PrepareQueries();
    void EnlistExistingComponents();

    std::unique_ptr<BulletWorld> bullet_;
    std::unique_ptr<JointTable> joints_;
    std::unique_ptr<BodyTable> bodies_;
    std::unique_ptr<PairFilter> pairFilter_;
    std::unique_ptr<ContactTracker> contacts_;
    std::unique_ptr<WorldQueries> queries_;
    core::Vector3 appliedGravity_{0, 0, 0};
    int querySyncFrame_ = -1;
};

}  // namespace physics
