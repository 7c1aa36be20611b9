/*
 * Mirrors scene rigidbodies and colliders into Bullet objects held in reusable slots, which
 * components name by id. Component changes are only queued; Flush settles them by creating or
 * destroying bodies, then placing colliders, then rebuilding the bodies touched, and repeats
 * because one pass can queue work for another. Around a step, SyncPoses brings in poses set from
 * code, ApplyForces and then RecordStepStart prepare the awake bodies, and WritePoses copies
 * simulated poses back. Kinematic bodies that settle are parked outside Bullet's world and return
 * when code moves them or something comes near.
 */
#include "platform/physics/BodyTable.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/JointTable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeBuilder.h"

namespace physics {

using core::Collider;
using core::Quaternion;
using core::Rigidbody;
using core::Transform;
using core::Vector3;

namespace {

// Objects are added to the world with this mask, so the group bits alone rule out no pair;
// ShouldPair draws the finer distinctions.
constexpr int kAllGroups = kDynamicGroup | kKinematicGroup | kStaticGroup | kTriggerGroup;
// Below these speeds (units and radians per second) for a second, a body sleeps.
constexpr float kLinearSleepSpeed = 0.5f;
constexpr float kAngularSleepSpeed = 0.6f;
// Work still queued after this many rounds stays queued for the next Flush, so components that
// keep requeueing each other cannot hang the frame.
constexpr int kMaxFlushRounds = 16;

// Drag slows a body by drag × speed per second; Bullet's damping is the
// fraction of speed lost per second, applied as (1 - damping)^step.
btScalar DampingFor(float drag) {
    float step = core::Time::fixedDeltaTime;
    // No drag means no damping, and the step has to be above 0 because it is a divisor below.
    if (drag <= 0 || step <= 0) return 0;
    // Solved so that one step multiplies speed by (1 - damping)^step = 1 / (1 + drag × step). With
    // drag 1 and a step of 0.02 the damping is about 0.63, and a step then keeps 1 / 1.02 of the
    // speed.
    return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
}

// The point `center` of `from`'s own space, and `from`'s rotation, in the
// frame of `ancestor` without `ancestor`'s own scale. False when `ancestor`
// is not `from` or above it.
bool ChainPose(const Transform& from, const Transform& ancestor, const Vector3& center,
               Vector3& position, Quaternion& rotation) {
    // Climbs one parent at a time, applying scale, rotation and position at each level, and stops
    // before `ancestor`'s own. A centre (1,0,0) on an unrotated child at (2,0,0) with scale 3
    // gives (5,0,0).
    Vector3 p = center;
    Quaternion q(1, 0, 0, 0);
    for (const Transform* t = &from; t != &ancestor; t = t->parent()) {
        // The climb passed the root without meeting `ancestor`; the outputs are left untouched.
        if (!t) return false;
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        q = t->localRotation() * q;
    }
    position = p;
    rotation = q;
    return true;
}

// Adds the body's own scale, which ChainPose leaves out. It stretches only the position: with body
// scale 2 a chain position of 5 becomes 10. The shape's size already includes the scale from
// BuildShape.
btTransform ChildFrame(const BodyChild& child, const Vector3& bodyScale) {
    return ToBt(bodyScale * child.chainPosition, child.chainRotation);
}

// A root has depth 0; WritePoses sorts by this to write parents before their children.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

BodyTable::BodyTable(BulletWorld& bullet, JointTable& joints)
    : bullet_(bullet),
      joints_(joints),
      parked_(bullet),
      emptyShape_(std::make_unique<btEmptyShape>()) {}

BodyTable::~BodyTable() {
    for (auto& r : records_) {
        if (!r.used) continue;
        // Components can outlive the table, so they must not keep ids into it.
        if (auto* rb = r.rigidbody.Get()) rb->record_ = {};
        for (auto& child : r.children)
            if (auto* c = child.collider.Get()) c->placedIn_ = {};
        // Bullet's world holds plain pointers, so the object has to leave it before the record
        // frees it. Neighbours are not woken, as the table is going away.
        LeaveWorld(r);
    }
}

// ---- changes reported by components ----

void BodyTable::ColliderChanged(Collider& collider) {
    // Leaves shapeDirty_ alone: if the flush finds the collider already where it belongs, nothing
    // is rebuilt on its account.
    QueueCollider(collider);
}

void BodyTable::ColliderShapeChanged(Collider& collider) {
    // Without this flag FlushColliders would see an unchanged placement and skip the rebuild.
    collider.shapeDirty_ = true;
    QueueCollider(collider);
}

void BodyTable::ColliderDestroyed(Collider& collider) {
    // Queued before the id is cleared below. The rebuild then makes a shared body anew without
    // this collider, or finds a single object ownerless and destroys it.
    Queue(collider.placedIn_);
    collider.placedIn_ = {};
    collider.childIndex_ = -1;
}

void BodyTable::RigidbodyChanged(Rigidbody& rigidbody) {
    if (!rigidbody.queued_) {
        rigidbody.queued_ = true;
        rigidbodyQueue_.emplace_back(&rigidbody);
    }
    // Adding, removing or switching a body changes which body the colliders below it belong to, so
    // they are all placed again.
    QueueSubtreeColliders(rigidbody.gameObject());
}

void BodyTable::RigidbodyDestroyed(Rigidbody& rigidbody) {
    // Forget the object now: another object may soon live at its address.
    if (BodyRecord* r = Get(rigidbody.record_)) {
        // The entry is erased only if it still names this record; a newer body on the same object
        // may have taken it over.
        if (auto it = bodyByObject_.find(r->bodyObject);
            it != bodyByObject_.end() && it->second == rigidbody.record_)
            bodyByObject_.erase(it);
    }
    // The record itself goes at the next flush, when RebuildRigid finds its rigidbody gone.
    Queue(rigidbody.record_);
    QueueSubtreeColliders(rigidbody.gameObject());
}

void BodyTable::RigidbodySettingsChanged(Rigidbody& rigidbody) {
    BodyRecord* r = Get(rigidbody.record_);
    // A body not in the world yet needs nothing here, because its rebuild ends in ApplySettings
    // too.
    if (r && r->inWorld) ApplySettings(*r, rigidbody);
}

void BodyTable::QueueForce(Rigidbody& rigidbody) {
    // One queue entry is enough for several pushes, since ApplyForces takes the whole of
    // pendingForce_ at once.
    if (rigidbody.forceQueued_) return;
    rigidbody.forceQueued_ = true;
    forceQueue_.emplace_back(&rigidbody);
}

void BodyTable::QueueCollider(Collider& collider) {
    // queued_ stays set until a flush has dealt with the collider, also while it waits in the
    // deferred list, so it is not listed twice.
    if (collider.queued_) return;
    collider.queued_ = true;
    colliderQueue_.emplace_back(&collider);
}

void BodyTable::QueueSubtreeColliders(core::GameObject& root) {
    // Inactive ones too: a body being switched off has already left the active hierarchy.
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) QueueCollider(*c);
}

void BodyTable::Queue(BodyId id) {
    BodyRecord* r = Get(id);
    // A stale id is ignored, and a body touched by many colliders is rebuilt once per round.
    if (!r || r->queued) return;
    r->queued = true;
    recordQueue_.push_back(id);
}

// ---- records ----

BodyRecord* BodyTable::Get(BodyId id) {
    return const_cast<BodyRecord*>(static_cast<const BodyTable*>(this)->Find(id));
}

const BodyRecord* BodyTable::Find(BodyId id) const {
    // Id {3, 1} stops resolving once slot 3 has been freed, because Destroy moved the slot to
    // generation 2. Callers can therefore keep ids without being told when the body goes.
    if (!id.valid() || id.index >= records_.size()) return nullptr;
    const BodyRecord& r = records_[id.index];
    return r.used && r.generation == id.generation ? &r : nullptr;
}

BodyId BodyTable::IdOf(const btCollisionObject& object) const {
    // The two halves were stored as int by CreateRigid and CreateSingle; casting back restores the
    // same bits.
    return {static_cast<uint32_t>(object.getUserIndex()),
            static_cast<uint32_t>(object.getUserIndex2())};
}

BodyId BodyTable::Allocate(BodyKind kind) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    BodyRecord& r = records_[index];
    r.used = true;
    r.kind = kind;
    // A reused slot already carries the generation Destroy gave it, so ids of its former body do
    // not match the new one.
    return {index, r.generation};
}

void BodyTable::CreateRigid(Rigidbody& rigidbody) {
    // Written as a negation so that NaN is reported too. The body is built all the same;
    // ApplySettings raises a zero or negative mass to a tiny positive one.
    if (!(rigidbody.mass() > 0))
        core::LogError("Rigidbody on ", rigidbody.gameObject().name, ": mass must be above 0, not ",
                       rigidbody.mass());
    BodyId id = Allocate(BodyKind::Rigid);
    BodyRecord& r = *Get(id);
    r.rigidbody = &rigidbody;
    r.transform = &rigidbody.transform();
    r.bodyObject = &rigidbody.gameObject();
    // Built with no motion state, since SyncPose and WritePoses carry the poses, and with an empty
    // shape until the rebuild queued below gathers the colliders. Only that rebuild puts it in the
    // world.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, emptyShape_.get());
    auto body = std::make_unique<btRigidBody>(info);
    body->setSleepingThresholds(kLinearSleepSpeed, kAngularSleepSpeed);
    body->setUserIndex(static_cast<int>(id.index));
    body->setUserIndex2(static_cast<int>(id.generation));
    r.object = std::move(body);
    rigidbody.record_ = id;
    // Lets BodyOn find the body from its object, and through it NearestRigid from any collider
    // below.
    bodyByObject_[r.bodyObject] = id;
    Queue(id);
}

void BodyTable::CreateSingle(Collider& collider, const Placement& placement) {
    BodyId id = Allocate(placement.kind);
    BodyRecord& r = *Get(id);
    r.owner = &collider;
    r.transform = &collider.transform();
    // A trigger remembers the body it hangs under, so that it is not paired with that body. The id
    // is empty when there is none above it.
    r.attachedTo = placement.kind == BodyKind::Trigger ? placement.rigid : BodyId{};
    auto object = std::make_unique<btCollisionObject>();
    object->setUserIndex(static_cast<int>(id.index));
    object->setUserIndex2(static_cast<int>(id.generation));
    r.object = std::move(object);
    collider.placedIn_ = id;
    collider.childIndex_ = -1;
    Queue(id);
}

void BodyTable::Destroy(BodyId id) {
    BodyRecord* r = Get(id);
    if (!r) return;
    if (r->kind == BodyKind::Rigid) {
        // Joints refer to the Bullet body, so they come off while it still exists.
        joints_.DetachBody(id);
        if (auto it = bodyByObject_.find(r->bodyObject);
            it != bodyByObject_.end() && it->second == id)
            bodyByObject_.erase(it);
        if (auto* rb = r->rigidbody.Get(); rb && rb->record_ == id) rb->record_ = {};
    }
    for (auto& child : r->children) {
        Collider* c = child.collider.Get();
        // A collider that has already moved to another body keeps its new id. One still placed
        // here is released and queued to find a new place.
        if (!c || c->placedIn_ != id) continue;
        c->placedIn_ = {};
        c->childIndex_ = -1;
        QueueCollider(*c);
    }
    // A single object whose shape was too thin has no child entry, so its collider is released
    // through the owner instead. It is not queued here.
    if (auto* c = r->owner.Get(); c && c->placedIn_ == id) {
        c->placedIn_ = {};
        c->childIndex_ = -1;
    }
    RemoveFromWorld(*r);
    // The body goes before the shapes it points at.
    r->object.reset();
    r->compound.reset();
    r->children.clear();
    // Generation 0 means no body, so the count wraps from 4294967295 to 1.
    uint32_t generation = r->generation + 1 == 0 ? 1 : r->generation + 1;
    *r = BodyRecord{};
    // Resetting the record wiped the generation; it has to be back before the slot is free for
    // reuse.
    r->generation = generation;
    freeSlots_.push_back(id.index);
}

void BodyTable::RemoveFromWorld(BodyRecord& r) {
    // Bodies asleep on top of this one would otherwise hang in the air once it is gone. A parked
    // body is outside Bullet's world and is not asked.
    if (r.inWorld && !r.parked) bullet_.WakeTouching(*r.object);
    LeaveWorld(r);
}

void BodyTable::LeaveWorld(BodyRecord& r) {
    // Calling it for an object already out does nothing. It wakes no neighbours, so ApplySettings
    // can take a body out and put it straight back.
    if (!r.inWorld) return;
    // A parked body is held by parked_ and not by the world, so it must be removed there.
    if (r.parked) {
        parked_.Remove(*r.body());
    } else if (auto* b = r.body()) {
        bullet_.world().removeRigidBody(b);
    } else {
        bullet_.world().removeCollisionObject(r.object.get());
    }
    r.inWorld = false;
    r.parked = false;
}

// ---- placement ----

BodyId BodyTable::NearestRigid(const Transform& from) const {
    // Starts at the object itself, so a rigidbody beside the collider wins over one higher up.
    for (const Transform* t = &from; t; t = t->parent())
        if (BodyId id = BodyOn(t->gameObject()); id.valid()) return id;
    return {};
}

BodyId BodyTable::BodyOn(const core::GameObject& object) const {
    auto it = bodyByObject_.find(&object);
    if (it == bodyByObject_.end()) return {};
    const BodyRecord* r = Find(it->second);
    const Rigidbody* rb = r ? r->rigidbody.Get() : nullptr;
    // The map is keyed by address, which a new object may have inherited. The entry counts only if
    // its live rigidbody really sits on this object.
    return rb && &rb->gameObject() == &object ? it->second : BodyId{};
}

BodyTable::Placement BodyTable::WantedPlacement(const Collider& collider) const {
    if (!collider.isActiveAndEnabled()) return {};
    BodyId rigid = NearestRigid(collider.transform());
    // Tested before the solid cases: a trigger gets an object of its own even under a body,
    // because a compound cannot have both solid and sensing parts.
    if (collider.isTrigger()) return {BodyKind::Trigger, true, rigid};
    if (rigid.valid()) return {BodyKind::Rigid, true, rigid};
    return {BodyKind::Static, true, {}};
}

BodyTable::Placement BodyTable::CurrentPlacement(const Collider& collider) const {
    // Answers in the same form as WantedPlacement, so FlushColliders can compare the two directly.
    // An id that no longer resolves counts as not placed.
    const BodyRecord* r = Find(collider.placedIn_);
    if (!r) return {};
    switch (r->kind) {
        case BodyKind::Rigid:
            return {BodyKind::Rigid, true, collider.placedIn_};
        case BodyKind::Trigger:
            return {BodyKind::Trigger, true, r->attachedTo};
        case BodyKind::Static:
            break;
    }
    return {BodyKind::Static, true, {}};
}

void BodyTable::Unplace(Collider& collider) {
    if (BodyRecord* r = Get(collider.placedIn_)) {
        // A shared body loses this collider in its next rebuild, while a single object exists only
        // for this collider and goes at once.
        if (r->kind == BodyKind::Rigid) {
            Queue(collider.placedIn_);
        } else {
            Destroy(collider.placedIn_);
        }
    }
    collider.placedIn_ = {};
    collider.childIndex_ = -1;
}

// ---- flush ----

void BodyTable::Flush(FlushMode mode) {
    // What AddOnly flushes put off is taken up now. Those entries kept queued_ set, so they are
    // not in the main queues as well.
    if (mode == FlushMode::Full) {
        rigidbodyQueue_.insert(rigidbodyQueue_.end(), deferredRigidbodies_.begin(),
                               deferredRigidbodies_.end());
        colliderQueue_.insert(colliderQueue_.end(), deferredColliders_.begin(),
                              deferredColliders_.end());
        deferredRigidbodies_.clear();
        deferredColliders_.clear();
    }
    // Placing colliders creates and destroys bodies, which places others again; go until quiet.
    for (int round = 0; round < kMaxFlushRounds; ++round) {
        // Empty queues end the loop; the usual flush with nothing changed costs only this test.
        if (rigidbodyQueue_.empty() && colliderQueue_.empty() && recordQueue_.empty()) return;
        // The order matters: colliders look for bodies, so bodies must exist first, and rebuilding
        // last lets one body gather several newly placed colliders at once.
        FlushRigidbodies(mode);
        FlushColliders(mode);
        RebuildQueued();
    }
}

void BodyTable::FlushRigidbodies(FlushMode mode) {
    // Swapping leaves an empty queue for work added during the pass, which waits for the next
    // round, and keeps both buffers' memory in use.
    rigidbodyPass_.swap(rigidbodyQueue_);
    for (auto& ref : rigidbodyPass_) {
        Rigidbody* rb = ref.Get();
        if (!rb) continue;
        bool wanted = rb->isActiveAndEnabled();
        bool built = Find(rb->record_) != nullptr;
        if (wanted && !built) {
            CreateRigid(*rb);
        } else if (!wanted && built) {
            // A mere lookup between steps does not tear a body down; the object may be switched on
            // again before the next full flush.
            if (mode == FlushMode::AddOnly) {
                deferredRigidbodies_.push_back(ref);
                continue;
            }
            Destroy(rb->record_);
        }
        rb->queued_ = false;
    }
    rigidbodyPass_.clear();
}

void BodyTable::FlushColliders(FlushMode mode) {
    colliderPass_.swap(colliderQueue_);
    for (auto& ref : colliderPass_) {
        Collider* c = ref.Get();
        if (!c) continue;
        Placement want = WantedPlacement(*c);
        Placement have = CurrentPlacement(*c);
        // Right place already, so only a changed shape calls for a rebuild.
        if (want == have) {
            if (c->shapeDirty_ && want.placed) Queue(c->placedIn_);
        } else if (!want.placed && mode == FlushMode::AddOnly) {
            // Queries skip switched-off colliders anyway; it may be back on before the step.
            deferredColliders_.push_back(ref);
            continue;
        } else {
            // The old place is given up first, because CreateSingle writes the new id over
            // placedIn_.
            Unplace(*c);
            if (want.kind == BodyKind::Rigid) {
                // The id is not set here: the body's rebuild finds the collider through Gather and
                // claims it.
                Queue(want.rigid);
            } else if (want.placed) {
                CreateSingle(*c, want);
            }
        }
        c->shapeDirty_ = false;
        c->queued_ = false;
    }
    colliderPass_.clear();
}

void BodyTable::RebuildQueued() {
    recordPass_.swap(recordQueue_);
    for (BodyId id : recordPass_) {
        BodyRecord* r = Get(id);
        if (!r) continue;
        // Cleared before the rebuild, so that a change made during it can queue the body again.
        r->queued = false;
        Rebuild(id);
    }
    recordPass_.clear();
}

void BodyTable::Rebuild(BodyId id) {
    // The id must be live, as RebuildQueued has checked; it is not tested again.
    BodyRecord& r = *Get(id);
    if (r.kind == BodyKind::Rigid) {
        RebuildRigid(id, r);
    } else {
        RebuildSingle(id, r);
    }
}

void BodyTable::Gather(const Transform& t, bool isRoot, std::vector<Collider*>& out) const {
    const core::GameObject& o = t.gameObject();
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!o.activeInHierarchy()) return;
    if (!isRoot && BodyOn(o).valid()) return;  // another body's colliders
    for (auto& component : o.components()) {
        // Triggers are left out, since they have objects of their own.
        auto* c = dynamic_cast<Collider*>(component.get());
        if (c && c->isActiveAndEnabled() && !c->isTrigger()) out.push_back(c);
    }
    for (const Transform* child : t.children()) Gather(*child, false, out);
}

void BodyTable::RebuildRigid(BodyId id, BodyRecord& r) {
    Rigidbody* rb = r.rigidbody.Get();
    if (!rb) {
        Destroy(id);
        return;
    }
    // Bullet's joint frames are relative to the centre of mass, which this rebuild can move, so
    // the joints come off first.
    joints_.DetachBody(id);
    RemoveFromWorld(r);
    // Lets go of the old colliders; those still under the body are claimed again below.
    for (auto& child : r.children)
        if (Collider* c = child.collider.Get(); c && c->placedIn_ == id) c->placedIn_ = {};
    btRigidBody& body = *r.body();
    // The body must not point at the old shapes when they are freed on the next lines.
    body.setCollisionShape(emptyShape_.get());
    r.compound.reset();
    r.children.clear();

    const Transform& bodyTransform = rb->transform();
    r.bodyScale = bodyTransform.lossyScale();
    r.hasChildBelow = false;
    gathered_.clear();
    Gather(bodyTransform, true, gathered_);
    masses_.clear();
    for (Collider* c : gathered_) {
        if (c->placedIn_.valid() && c->placedIn_ != id)
            Unplace(*c);  // came under this body unannounced
        c->placedIn_ = id;
        // Stays -1 for a collider that yields no shape, which BoundsOf reads as having no extent.
        c->childIndex_ = -1;
        core::ColliderShape description = c->shape();
        BuiltShape built = BuildShape(description, c->transform().lossyScale());
        if (!built.shape) continue;  // too thin to collide: placed, but not part of the shape
        BodyChild child;
        child.collider = c;
        child.shape = std::move(built.shape);
        child.center = description.center;
        // Cannot fail here, as Gather only went down from the body. For a collider on the body's
        // own object the climb is empty and the result is just its centre.
        ChainPose(c->transform(), bodyTransform, description.center, child.chainPosition,
                  child.chainRotation);
        child.onBodyObject = &c->gameObject() == &rb->gameObject();
        // Only colliders on child objects can shift relative to the body, so SyncPose checks
        // children just for bodies with this flag.
        r.hasChildBelow = r.hasChildBelow || !child.onBodyObject;
        c->childIndex_ = static_cast<int>(r.children.size());
        // The floor gives a flat shape some weight and keeps the total below above 0.
        masses_.push_back(std::max(built.volume, 1e-9f));
        r.children.push_back(std::move(child));
    }

    // One shape: the body's frame is the shape's, so its centre of mass is the
    // shape's centre. Several: a compound about their volume-weighted centre.
    btCollisionShape* shape = emptyShape_.get();
    btTransform offset = btTransform::getIdentity();
    // Used when no collider gives a shape, so that a bare body can still be turned.
    btVector3 inertia(0.1f, 0.1f, 0.1f);
    if (r.children.size() == 1) {
        shape = r.children[0].shape.get();
        offset = ChildFrame(r.children[0], r.bodyScale);
        // Computed for mass 1; ApplySettings multiplies it by the real mass, so a mass change
        // needs no rebuild.
        shape->calculateLocalInertia(1, inertia);
    } else if (r.children.size() > 1) {
        r.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.children.size()));
        for (auto& child : r.children)
            r.compound->addChildShape(ChildFrame(child, r.bodyScale), child.shape.get());
        btScalar total = 0;
        for (btScalar m : masses_) total += m;
        // Shares adding up to 1 make the resulting inertia per unit of mass, as in the
        // single-shape case. Volumes 3 and 1 become 0.75 and 0.25.
        for (btScalar& m : masses_) m /= total;
        r.compound->calculatePrincipalAxisTransform(masses_.data(), offset, inertia);
        // Bullet turns a body about its origin, so the children are shifted to put the common
        // centre there. With shares 0.75 at x = 0 and 0.25 at x = 2 the centre is 0.5, and the
        // children end up 0.5 behind and 1.5 ahead of it along that axis.
        btTransform toPrincipal = offset.inverse();
        for (size_t i = 0; i < r.children.size(); ++i)
            r.compound->updateChildTransform(
                static_cast<int>(i), toPrincipal * ChildFrame(r.children[i], r.bodyScale), false);
        // The updates above were told not to refit the bounds, so it is done once for the lot.
        r.compound->recalculateLocalAabb();
        shape = r.compound.get();
    }
    // Bullet treats zero inertia as an axis that cannot turn, so a degenerate shape gets a small
    // value instead.
    for (int axis = 0; axis < 3; ++axis) inertia[axis] = std::max(inertia[axis], btScalar(1e-6));
    r.offset = offset;
    r.offsetInverse = offset.inverse();
    r.inertiaPerMass = inertia;
    body.setCollisionShape(shape);

    ApplySettings(r, *rb);
}

void BodyTable::ApplySettings(BodyRecord& r, const Rigidbody& rigidbody) {
    btRigidBody& body = *r.body();
    // Bullet files a body by group and kind when it is added, so it is taken out before these
    // change and added again below.
    LeaveWorld(r);
    bool wasKinematic = body.isKinematicObject();
    // Read before setMassProps, which marks a body of mass 0 as static by itself. Setting these
    // flags afterwards removes that mark from kinematic bodies.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rigidbody.isKinematic()) {
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |=
            btCollisionObject::CF_KINEMATIC_OBJECT;  // not static: kinematic bodies sleep and wake
    } else {
        btScalar mass = std::max(rigidbody.mass(), 1e-6f);
        body.setMassProps(mass, r.inertiaPerMass * mass);
    }
    body.setCollisionFlags(flags);
    // Speed from one mode does not carry over into the other, so a body released from kinematic
    // starts at rest.
    if (wasKinematic != rigidbody.isKinematic()) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();
    body.setDamping(DampingFor(rigidbody.drag()), DampingFor(rigidbody.angularDrag()));
    int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // With this flag addRigidBody does not give the body the world's gravity.
    body.setFlags(rigidbody.useGravity() ? bodyFlags : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    // It starts where its transform is now (a pose set from code just before
    // counts as placed, not as a motion); any change wakes it.
    if (const Transform* t = r.transform.Get()) {
        r.syncedPosition = t->position();
        r.syncedRotation = t->rotation();
        Unsynced(rigidbody.record_, r);
        body.setWorldTransform(ToBt(r.syncedPosition, r.syncedRotation) * r.offset);
    }
    // Bullet derives a kinematic body's speed from the gap between these two poses; making them
    // equal keeps the placement from counting as a sudden motion.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    bullet_.world().addRigidBody(&body, rigidbody.isKinematic() ? kKinematicGroup : kDynamicGroup,
                                 kAllGroups);
    // Has to follow addRigidBody, which sets the world's gravity on bodies that use it.
    body.setGravity(rigidbody.useGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    r.inWorld = true;
}

void BodyTable::RebuildSingle(BodyId id, BodyRecord& r) {
    Collider* c = r.owner.Get();
    // The collider is gone or has been placed elsewhere, so this object has no purpose left.
    if (!c || c->placedIn_ != id) {
        Destroy(id);
        return;
    }
    RemoveFromWorld(r);
    // Drops the pointer to the old shape before clearing the children frees it.
    r.object->setCollisionShape(emptyShape_.get());
    r.children.clear();
    c->childIndex_ = -1;
    core::ColliderShape description = c->shape();
    const Transform& t = c->transform();
    r.bodyScale = t.lossyScale();
    BuiltShape built = BuildShape(description, r.bodyScale);
    if (!built.shape) return;  // too thin to collide: placed, out of the world

    BodyChild child;
    child.collider = c;
    child.shape = std::move(built.shape);
    child.center = description.center;
    child.chainPosition = description.center;
    // The collider sits on its own object, so the offset is only the scaled centre: centre (0,1,0)
    // at scale 2 lies 2 up, along the object's own axes.
    r.offset = ToBt(r.bodyScale * description.center, Quaternion(1, 0, 0, 0));
    r.offsetInverse = r.offset.inverse();
    r.object->setCollisionShape(child.shape.get());
    r.children.push_back(std::move(child));
    c->childIndex_ = 0;

    bool trigger = r.kind == BodyKind::Trigger;
    // A trigger carried by a body counts as moving, so it can meet static colliders. One with no
    // body counts as static and pairs only with things that move.
    bool riding = trigger && r.attachedTo.valid();
    int flags =
        riding ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Overlaps are still found, but nothing is pushed.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    int group = trigger ? kTriggerGroup | (riding ? kKinematicGroup : kStaticGroup) : kStaticGroup;

    r.syncedPosition = t.position();
    r.syncedRotation = t.rotation();
    Unsynced(id, r);
    btTransform world = ToBt(r.syncedPosition, r.syncedRotation) * r.offset;
    r.object->setWorldTransform(world);
    r.object->setInterpolationWorldTransform(world);
    bullet_.world().addCollisionObject(r.object.get(), group, kAllGroups);
    if (trigger) {
        // Awake for its first step, to find what it already overlaps.
        r.object->setActivationState(ACTIVE_TAG);
        awakeTriggers_.push_back(id);
    } else {
        // Bullet skips pairs in which neither side is active, so a sleeping static object takes
        // part only when something awake meets it.
        r.object->setActivationState(ISLAND_SLEEPING);
    }
    r.inWorld = true;
}

// ---- the step ----

bool BodyTable::SyncChildren(BodyRecord& r) {
    // Must not be null; SyncPose has checked it before calling.
    const Transform* bodyTransform = r.transform.Get();
    bool changed = false;
    for (size_t i = 0; i < r.children.size(); ++i) {
        BodyChild& child = r.children[i];
        // A collider on the body's own object cannot shift relative to it.
        if (child.onBodyObject) continue;
        Collider* c = child.collider.Get();
        if (!c) continue;
        Vector3 position;
        Quaternion rotation;
        if (!ChainPose(c->transform(), *bodyTransform, child.center, position, rotation)) {
            QueueCollider(*c);  // moved out from under the body
            continue;
        }
        if (position == child.chainPosition && rotation == child.chainRotation) continue;
        child.chainPosition = position;
        child.chainRotation = rotation;
        changed = true;
        // Parts of a compound move inside it while the centre of mass stays as built. A lone shape
        // has no compound to move in, so the body's offset changes instead, and SyncPose then
        // places the body again even if its transform stood still.
        if (r.compound) {
            r.compound->updateChildTransform(
                static_cast<int>(i), r.offsetInverse * ChildFrame(child, r.bodyScale), false);
        } else {
            r.offset = ChildFrame(child, r.bodyScale);
            r.offsetInverse = r.offset.inverse();
        }
    }
    if (changed && r.compound) r.compound->recalculateLocalAabb();
    return changed;
}

void BodyTable::SyncPoses() {
    // A new number makes the marks of the last sync stale at once, with no clearing.
    ++syncNumber_;
    const bool listed =
        core::TransformChanges().Read(movedRead_, [&](const core::ChangeList::Entry& e) {
            if (const auto* t = static_cast<const Transform*>(e.Resolve())) ListBodiesBelow(*t);
        });
    if (listed) {
        // Besides bodies found through moved transforms, this holds those Unsynced added after a
        // rebuild.
        for (uint32_t i : toSync_) SyncPose(i);
    } else {
        // More moved than the list holds: every body checks its transform's version.
        for (uint32_t i = 0; i < records_.size(); ++i) SyncPose(i);
    }
    toSync_.clear();
}

void BodyTable::ListBodiesBelow(const Transform& t) {
    // A transform changes several times a step (an animated bone: position,
    // then rotation), and a parent's walk covers its children: each subtree once.
    const uint32_t index = t.HandleIndex();
    if (index >= walkedInSync_.size())
        walkedInSync_.resize(std::max<size_t>(index + 1, walkedInSync_.capacity()), 0);
    // Marked by number, so a subtree already walked in this sync is left at once.
    if (walkedInSync_[index] == syncNumber_) return;
    walkedInSync_[index] = syncNumber_;
    // A collider below its body's object lists that body too: its shape follows the child.
    for (const auto& c : t.gameObject().components()) {
        // The casts below rely on KindOf, which settled the class with a dynamic_cast.
        switch (KindOf(c->classInfo(), *c)) {
            case ComponentKind::Collider:
                ListForSync(static_cast<const Collider&>(*c).placedIn_);
                break;
            case ComponentKind::Rigidbody:
                ListForSync(static_cast<const Rigidbody&>(*c).record_);
                break;
            case ComponentKind::Other:
                break;
        }
    }
    // Moving a parent moves the bodies below it too, though their own local poses did not change.
    for (const Transform* child : t.children()) ListBodiesBelow(*child);
}

BodyTable::ComponentKind BodyTable::KindOf(const core::ClassInfo& info, const core::Component& c) {
    // Casting every component of every moved object costs more than the
    // rest of the walk; a class is asked once.
    auto [it, added] = kindOfClass_.try_emplace(&info, ComponentKind::Other);
    if (added)
        it->second = dynamic_cast<const Collider*>(&c)    ? ComponentKind::Collider
                     : dynamic_cast<const Rigidbody*>(&c) ? ComponentKind::Rigidbody
                                                          : ComponentKind::Other;
    return it->second;
}

void BodyTable::ListForSync(BodyId id) {
    BodyRecord* r = Get(id);
    // A body with several moved colliders is listed once.
    if (!r || r->listedInSync == syncNumber_) return;
    r->listedInSync = syncNumber_;
    toSync_.push_back(id.index);
}

void BodyTable::Unsynced(BodyId id, BodyRecord& r) {
    // Makes the next SyncPoses compare poses even if the transform is not reported as moved. The
    // body may be listed twice; the second visit finds nothing changed.
    r.syncedVersion = kNeverSynced;
    toSync_.push_back(id.index);
}

void BodyTable::SyncPose(uint32_t i) {
    BodyRecord& r = records_[i];
    // A listed slot may have been freed, or its object left out of the world, since it was listed.
    if (!r.used || !r.inWorld) return;
    const Transform* t = r.transform.Get();
    if (!t) return;
    // Nothing on its chain changed, so its pose is not even computed.
    const uint64_t version = t->worldVersion();
    // A child collider can move without changing the body's own version, so such bodies go on to
    // the full check.
    if (version == r.syncedVersion && !r.hasChildBelow) return;
    r.syncedVersion = version;
    Vector3 position = t->position();
    Quaternion rotation = t->rotation();
    bool moved = position != r.syncedPosition || rotation != r.syncedRotation;
    // Kept apart from `moved`, so the children are brought up to date even when the body moved as
    // well.
    bool reshaped = r.hasChildBelow && SyncChildren(r);
    if (!moved && !reshaped) return;
    if (r.parked) Unpark(i);  // moved by code: it may push what it meets
    r.syncedPosition = position;
    r.syncedRotation = rotation;
    btTransform world = ToBt(position, rotation) * r.offset;
    btCollisionObject& object = *r.object;
    object.setWorldTransform(world);
    if (btRigidBody* body = r.body()) {
        // A simulated body is placed, not swept; a kinematic one moves there over the step.
        if (!body->isKinematicObject()) object.setInterpolationWorldTransform(world);
        body->activate(true);
    } else if (r.kind == BodyKind::Trigger) {
        // Awake for the coming step only; WritePoses puts it back to sleep.
        object.setActivationState(ACTIVE_TAG);
        awakeTriggers_.push_back({i, r.generation});
    }
    // Refits the broadphase box now, so that a query before the next step finds the object at its
    // new place.
    bullet_.world().updateSingleAabb(&object);
}

void BodyTable::ApplyForces() {
    for (auto& ref : forceQueue_) {
        Rigidbody* rb = ref.Get();
        if (!rb) continue;
        rb->forceQueued_ = false;
        Vector3 force = rb->pendingForce_;
        // Emptied before the checks below: a force on a kinematic or unbuilt body is dropped, not
        // saved for later.
        rb->pendingForce_ = {0, 0, 0};
        BodyRecord* r = Get(rb->record_);
        if (!r || !r->inWorld || rb->isKinematic()) continue;
        r->body()->applyCentralForce(ToBt(force));
        // A sleeping body is not integrated, so the force would have no effect without this.
        r->body()->activate(true);
    }
    forceQueue_.clear();
}

void BodyTable::RecordStepStart() {
    // Bullet's own list of awake bodies: sleeping ones are neither read here
    // nor written back after the step, and parked ones are not in it at all.
    integrated_.clear();
    // Parked bodies are collected here and returned only after the loop, because returning one
    // changes the Bullet list being walked.
    nearMovers_.clear();
    const auto& bodies = bullet_.world().getNonStaticRigidBodies();
    for (int k = 0; k < bodies.size(); ++k) {
        btRigidBody* body = bodies[k];
        if (!body->isActive()) continue;
        const BodyId id = IdOf(*body);
        BodyRecord* r = Get(id);
        if (!r || !r->inWorld || r->body() != body) continue;
        // The speed before this step's contacts alter it.
        r->stepVelocity = FromBt(body->getLinearVelocity());
        if (body->isKinematicObject()) {
            // An awake kinematic body is a candidate for parking once it comes to rest.
            WaitToPark(id.index);
        } else {
            integrated_.push_back(id.index);
            FindParkedNear(*body);
        }
    }
    // Only simulated bodies and triggers pair with a kinematic one.
    for (BodyId id : awakeTriggers_)
        if (BodyRecord* r = Get(id); r && r->inWorld) FindParkedNear(*r->object);
    // Asleep, as they were, in time for this step's contacts.
    for (btRigidBody* body : nearMovers_) Unpark(IdOf(*body).index);
}

void BodyTable::WritePoses() {
    // Parents first, so writing a parent never moves a child already written.
    writeOrder_.clear();
    for (uint32_t i : integrated_) {
        BodyRecord& r = records_[i];
        if (!r.used || !r.inWorld) continue;
        if (const Transform* t = r.transform.Get()) writeOrder_.emplace_back(Depth(*t), i);
    }
    integrated_.clear();
    // Pairs sort by depth, then by slot. Were a child written first, its parent's write would
    // carry it off to a wrong place.
    std::sort(writeOrder_.begin(), writeOrder_.end());
    for (auto [depth, i] : writeOrder_) {
        BodyRecord& r = records_[i];
        Transform& t = *r.transform.Get();
        // Bullet's pose is that of the centre of mass; the inverse offset leads back to the
        // object's own pose.
        btTransform pose = r.body()->getWorldTransform() * r.offsetInverse;
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Read back instead of kept from `pose`, because passing through the parents rounds it.
        // With the version below, this keeps the next SyncPose from taking the step's own result
        // for a move made by code.
        r.syncedPosition = t.position();
        r.syncedRotation = t.rotation();
        r.syncedVersion = t.worldVersion();
    }
    for (BodyId id : awakeTriggers_)
        if (BodyRecord* r = Get(id); r && r->inWorld)
            r->object->setActivationState(ISLAND_SLEEPING);
    awakeTriggers_.clear();
}

// ---- parking ----

void BodyTable::ParkSettled() {
    // Bodies still waiting are moved to the front of the same list, and the rest is cut off at the
    // end.
    size_t kept = 0;
    for (BodyId id : waitingToPark_) {
        BodyRecord* r = Get(id);
        if (!r) continue;
        btRigidBody* body = r->inWorld && !r->parked ? r->body() : nullptr;
        if (!body || !body->isKinematicObject()) {
            r->waitingToPark = false;  // simulated again, rebuilt or gone
            continue;
        }
        if (parked_.TryPark(*body)) {
            // inWorld stays true while parked, so lookups still return the body and LeaveWorld
            // knows there is something to remove.
            r->parked = true;
            r->waitingToPark = false;
            continue;
        }
        waitingToPark_[kept++] = id;  // still awake, held or beside something
    }
    waitingToPark_.resize(kept);
}

void BodyTable::Unpark(uint32_t index) {
    BodyRecord& r = records_[index];
    if (!r.parked) return;
    parked_.Return(*r.body());
    r.parked = false;
    // Back in the world only for as long as needed: it is tried for parking again once it settles.
    WaitToPark(index);
}

void BodyTable::WaitToPark(uint32_t index) {
    BodyRecord& r = records_[index];
    if (r.waitingToPark) return;
    r.waitingToPark = true;
    // Holds the generation too, so that if the slot is reused before ParkSettled the entry is
    // dropped.
    waitingToPark_.push_back({index, r.generation});
}

void BodyTable::FindParkedNear(const btCollisionObject& mover) {
    if (parked_.count() == 0) return;
    // Its bounds now and two steps ahead, at its speed once this step's
    // forces (gravity, pushes) have acted, with room to spare.
    constexpr btScalar kMargin = 0.1f;
    const btScalar step = core::Time::fixedDeltaTime, ahead = 2 * step;
    const btCollisionShape& shape = *mover.getCollisionShape();
    btVector3 lo, hi, aheadLo, aheadHi;
    shape.getAabb(mover.getWorldTransform(), lo, hi);
    if (const btRigidBody* body = btRigidBody::upcast(&mover)) {
        // The speed this step is expected to reach. At 10 units per second with a force of 50 on
        // mass 1 and a step of 0.02 it is 11, so the box reaches 0.44 ahead, or 0.54 with the
        // margin.
        const btVector3 velocity =
            body->getLinearVelocity() + body->getTotalForce() * body->getInvMass() * step;
        btTransform later;
        btTransformUtil::integrateTransform(mover.getWorldTransform(), velocity,
                                            body->getAngularVelocity(), ahead, later);
        shape.getAabb(later, aheadLo, aheadHi);
        // Joined with the present box, so that what lies between the two is covered as well.
        lo.setMin(aheadLo);
        hi.setMax(aheadHi);
    }
    const btVector3 margin(kMargin, kMargin, kMargin);
    parked_.FindIn(lo - margin, hi + margin, nearMovers_);
}

void BodyTable::ReturnToWorld(const Rigidbody& rigidbody) {
    if (const BodyRecord* r = Find(rigidbody.record_); r && r->parked)
        Unpark(rigidbody.record_.index);
}

void BodyTable::ApplyGravity(const Vector3& gravity) {
    // Kept for bodies added later, which get it in ApplySettings.
    gravity_ = gravity;
    for (auto& r : records_) {
        // Parked bodies are kinematic, so gravity does not move them; ApplySettings gives them the
        // current value if they become simulated.
        btRigidBody* body = r.used && r.inWorld && !r.parked ? r.body() : nullptr;
        const Rigidbody* rb = r.rigidbody.Get();
        if (!body || !rb || !rb->useGravity()) continue;
        body->setGravity(ToBt(gravity));
        body->activate();
    }
}

// ---- lookups ----

btRigidBody* BodyTable::BuiltBody(const Rigidbody& rigidbody) {
    const BodyRecord* r = Find(rigidbody.record_);
    // Code may ask for a body right after adding or changing it, so pending work is settled first.
    // An inactive rigidbody causes no flush.
    if (rigidbody.isActiveAndEnabled() && (!r || r->queued || rigidbody.queued_)) {
        Flush(FlushMode::AddOnly);
        // Looked up again, since the flush may have created the record or given the rigidbody
        // another one.
        r = Find(rigidbody.record_);
    }
    return r && r->inWorld ? r->body() : nullptr;
}

core::Bounds BodyTable::BoundsOf(const Collider& collider) {
    if (collider.queued_) Flush(FlushMode::AddOnly);
    const BodyRecord* r = Find(collider.placedIn_);
    const Transform* t = r ? r->transform.Get() : nullptr;
    // Without a shape in the world the answer is a box of no size at the collider's position.
    if (!t || !r->inWorld || collider.childIndex_ < 0 || !collider.isActiveAndEnabled())
        return {collider.transform().position(), {0, 0, 0}};
    const BodyChild& child = r->children[static_cast<size_t>(collider.childIndex_)];
    // Starts from the transform and not from Bullet's pose, so a body moved by code since the last
    // sync is measured where it is now.
    btTransform world = ToBt(t->position(), t->rotation()) * r->offset;
    if (r->compound) world = world * r->compound->getChildTransform(collider.childIndex_);
    btVector3 lo, hi;
    child.shape->getAabb(world, lo, hi);
    // Corners 1 and 3 on an axis give centre 2 and size 2.
    return {FromBt((lo + hi) * 0.5f), FromBt(hi - lo)};
}

const BodyRecord* BodyTable::RecordOf(const Rigidbody& rigidbody) const {
    return Find(rigidbody.record_);
}

Collider* BodyTable::ColliderAt(const btCollisionObject& object, int childIndex) const {
    const BodyRecord* r = RecordOf(object);
    if (!r || r->children.empty()) return nullptr;
    // A lone shape is used without a compound, so Bullet's child index says nothing here and is
    // ignored.
    if (r->children.size() == 1) return r->children[0].collider.Get();
    if (childIndex < 0 || childIndex >= static_cast<int>(r->children.size())) return nullptr;
    return r->children[static_cast<size_t>(childIndex)].collider.Get();
}

BodyId BodyTable::RidingOrSelf(const btCollisionObject& object) const {
    const BodyRecord* r = RecordOf(object);
    if (!r) return {};
    // A trigger answers for the body that carries it, and a static collider for none.
    if (r->kind == BodyKind::Trigger) return r->attachedTo;
    return r->kind == BodyKind::Rigid ? IdOf(object) : BodyId{};
}

bool BodyTable::ShouldPair(const btCollisionObject& a, int groupA, const btCollisionObject& b,
                           int groupB) const {
    int groups = groupA | groupB;
    if (!(groups & kTriggerGroup))
        return (groups & kDynamicGroup) != 0;  // solid pairs: one must be simulated
    // Trigger pairs: something must move, and a trigger never reports the body it rides on.
    if (!(groups & (kDynamicGroup | kKinematicGroup))) return false;
    // Two triggers carried by the same body are kept apart by this as well, not only a trigger and
    // its carrier.
    BodyId bodyA = RidingOrSelf(a);
    return !(bodyA.valid() && bodyA == RidingOrSelf(b));
}

int BodyTable::inWorldCount() const {
    // Parked bodies are counted, as they keep inWorld set.
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](auto& r) { return r.used && r.inWorld; }));
}

}  // namespace physics
