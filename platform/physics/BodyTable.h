#pragma once
// Every body of the physics world, kept in step with the scene. Components
// only report what changed; Flush works out which colliders form which body
// (a Rigidbody's own colliders and those below it, up to the next Rigidbody;
// each static collider and each trigger is a body of its own) and rebuilds
// just the bodies that changed. A collider switched off and on again before
// the next flush costs nothing. Kinematic bodies at rest are parked out of
// Bullet's step (ParkedBodies) and return when something could meet them.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/ChangeList.h"
#include "platform/core/Core.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ParkedBodies.h"

namespace core {
class Collider;
class Rigidbody;
}  // namespace core

namespace physics {

class BulletWorld;
class JointTable;

enum class BodyKind : uint8_t { Rigid, Static, Trigger };

struct BodyChild {
    core::Ref<core::Collider> collider;
    std::unique_ptr<btCollisionShape> shape;
    core::Vector3 center{0, 0, 0};
    // The collider's pose below the body's object, to notice animated children.
    core::Vector3 chainPosition{0, 0, 0};
    core::Quaternion chainRotation{1, 0, 0, 0};
    bool onBodyObject = true;
};

inline constexpr uint64_t kNeverSynced = UINT64_MAX;

struct BodyRecord {
    uint32_t generation = 1;
    bool used = false;
    bool inWorld = false;
    bool queued = false;
    BodyKind kind = BodyKind::Static;
    core::Ref<core::Rigidbody> rigidbody;          // Rigid
    core::Ref<core::Collider> owner;               // Static and Trigger: the collider itself
    core::Ref<core::Transform> transform;          // the pose the body follows or writes
    const core::GameObject* bodyObject = nullptr;  // Rigid: the key of bodyByObject_
    BodyId attachedTo;                             // Trigger: the rigid body it rides on
    std::vector<BodyChild> children;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;        // a btRigidBody for Rigid
    btTransform offset = btTransform::getIdentity();  // the body's frame in its transform's frame
    btTransform offsetInverse = btTransform::getIdentity();
    btVector3 inertiaPerMass{1, 1, 1};
    core::Vector3 bodyScale{1, 1, 1};
    core::Vector3 syncedPosition{0, 0, 0};
    core::Quaternion syncedRotation{1, 0, 0, 0};
    uint64_t syncedVersion = kNeverSynced;  // the transform's world version at the last sync
    uint64_t listedInSync = 0;              // the SyncPoses that last listed it
    core::Vector3 stepVelocity{0, 0, 0};    // at the start of the last step
    bool hasChildBelow = false;             // a collider sits on an object below the body's own
    bool parked = false;         // asleep in ParkedBodies' world, out of the step (still in world)
    bool waitingToPark = false;  // kinematic: listed to park once it sleeps alone

    btRigidBody* body() const {
        return kind == BodyKind::Rigid ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
};

class BodyTable {
public:
    BodyTable(BulletWorld& bullet, JointTable& joints);
    ~BodyTable();
    BodyTable(const BodyTable&) = delete;
    BodyTable& operator=(const BodyTable&) = delete;

    // ---- changes reported by components ----
    void ColliderChanged(core::Collider& collider);  // enabled, disabled, trigger flag
    void ColliderShapeChanged(core::Collider& collider);
    void ColliderDestroyed(core::Collider& collider);
    void RigidbodyChanged(core::Rigidbody& rigidbody);  // enabled or disabled
    void RigidbodyDestroyed(core::Rigidbody& rigidbody);
    // Mass, drag, gravity or the kinematic flag changed.
    void RigidbodySettingsChanged(core::Rigidbody& rigidbody);
    void QueueForce(core::Rigidbody& rigidbody);

    enum class FlushMode {
        // Everything, removals too: at frame start and before each step.
        Full,
        // What a query must see; switched-off colliders stay (and are skipped) until then.
        AddOnly,
    };
    void Flush(FlushMode mode);

    // ---- the step, in this order ----
    void SyncPoses();        // transforms moved by code, parents or animation move their bodies
    void ApplyForces();      // continuous forces added since the last step
    void RecordStepStart();  // inside Bullet's step: velocities the contacts will report
    void WritePoses();       // simulated bodies move their transforms
    void ParkSettled();      // kinematic bodies asleep and alone leave the step
    void ApplyGravity(const core::Vector3& gravity);

    // The built body of an active Rigidbody (flushing first if it is new), else null.
    btRigidBody* BuiltBody(const core::Rigidbody& rigidbody);
    const BodyRecord* Find(BodyId id) const;
    BodyId IdOf(const btCollisionObject& object) const;
    const BodyRecord* RecordOf(const btCollisionObject& object) const { return Find(IdOf(object)); }
    // The world box of a collider's shape at its transform's pose now.
    core::Bounds BoundsOf(const core::Collider& collider);
    // The body of a Rigidbody as it stands, without flushing.
    const BodyRecord* RecordOf(const core::Rigidbody& rigidbody) const;
    // The collider of a body's shape; `childIndex` as Bullet reports it (-1: one shape).
    core::Collider* ColliderAt(const btCollisionObject& object, int childIndex) const;
    // Whether Bullet should test this pair at all.
    bool ShouldPair(const btCollisionObject& a, int groupA, const btCollisionObject& b,
                    int groupB) const;
    int inWorldCount() const;
    // A parked body back in the step, for what needs it there (a joint, a wake from code).
    void ReturnToWorld(const core::Rigidbody& rigidbody);
    ParkedBodies& parked() { return parked_; }

private:
    struct Placement {
        BodyKind kind = BodyKind::Static;
        bool placed = false;
        BodyId rigid;  // Rigid: the body; Trigger: the body it rides on
        bool operator==(const Placement&) const = default;
    };

    BodyRecord* Get(BodyId id);
    BodyId Allocate(BodyKind kind);
    void Queue(BodyId id);
    void QueueCollider(core::Collider& collider);
    void QueueSubtreeColliders(core::GameObject& root);
    Placement WantedPlacement(const core::Collider& collider) const;
    Placement CurrentPlacement(const core::Collider& collider) const;
    BodyId NearestRigid(const core::Transform& from) const;
    BodyId BodyOn(const core::GameObject& object) const;

    void FlushRigidbodies(FlushMode mode);
    void FlushColliders(FlushMode mode);
    void RebuildQueued();
    void CreateRigid(core::Rigidbody& rigidbody);
    void CreateSingle(core::Collider& collider, const Placement& placement);
    void Unplace(core::Collider& collider);
    void Destroy(BodyId id);
    void Rebuild(BodyId id);
    void RebuildRigid(BodyId id, BodyRecord& r);
    void RebuildSingle(BodyId id, BodyRecord& r);
    void Gather(const core::Transform& t, bool isRoot, std::vector<core::Collider*>& out) const;
    // Wakes what touches it, then leaves.
    void RemoveFromWorld(BodyRecord& r);
    // Out of whichever world holds it, the dynamics world or the parked one.
    void LeaveWorld(BodyRecord& r);
    void Unpark(uint32_t index);
    void WaitToPark(uint32_t index);
    // Parked bodies that `mover` may reach in the coming step, added to nearMovers_.
    void FindParkedNear(const btCollisionObject& mover);
    void ApplySettings(BodyRecord& r, const core::Rigidbody& rigidbody);
    BodyId RidingOrSelf(const btCollisionObject& object) const;
    bool SyncChildren(BodyRecord& r);
    // Brings one body to its transform's pose, if that changed since its last sync.
    void SyncPose(uint32_t index);
    // The bodies of the colliders and Rigidbodies on this transform and below,
    // listed for this sync.
    void ListBodiesBelow(const core::Transform& transform);
    void ListForSync(BodyId id);
    enum class ComponentKind : uint8_t { Collider, Rigidbody, Other };
    ComponentKind KindOf(const core::ClassInfo& info, const core::Component& component);
    // Placed from its transform and not synced since: its first sync is owed.
    void Unsynced(BodyId id, BodyRecord& r);

    BulletWorld& bullet_;
    JointTable& joints_;
    std::deque<BodyRecord> records_;  // a deque: records stay put while others are added
    std::vector<uint32_t> freeSlots_;
    // The bodies of active Rigidbodies by object. Keys are only compared, and
    // checked against the record, since a new object may take a dead one's address.
    std::unordered_map<const core::GameObject*, BodyId> bodyByObject_;
    std::vector<core::Ref<core::Rigidbody>> rigidbodyQueue_, deferredRigidbodies_;
    std::vector<core::Ref<core::Collider>> colliderQueue_, deferredColliders_;
    std::vector<BodyId> recordQueue_;
    std::vector<core::Ref<core::Rigidbody>> forceQueue_;
    std::vector<BodyId> awakeTriggers_;
    // Scratch lists kept between calls so the step allocates nothing.
    std::vector<core::Ref<core::Rigidbody>> rigidbodyPass_;
    std::vector<core::Ref<core::Collider>> colliderPass_;
    std::vector<BodyId> recordPass_;
    std::vector<std::pair<int, uint32_t>> writeOrder_;
    std::vector<uint32_t> integrated_;  // records simulated and awake in the last step
    ParkedBodies parked_;
    std::vector<BodyId> waitingToPark_;
    std::vector<btRigidBody*> nearMovers_;  // parked bodies to return before the step
    // Transforms moved since the last sync (by code, by animation or by the
    // last step's poses): only their bodies are synced, so bodies at rest
    // cost nothing.
    core::ChangeList::Reader movedRead_;
    std::vector<uint32_t> toSync_;        // records to sync: listed, or new in the world
    std::vector<uint64_t> walkedInSync_;  // by transform handle index: the sync that walked it
    uint64_t syncNumber_ = 0;
    std::unordered_map<const core::ClassInfo*, ComponentKind> kindOfClass_;
    std::vector<core::Collider*> gathered_;
    std::vector<btScalar> masses_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    core::Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace physics
