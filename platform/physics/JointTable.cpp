#include "platform/physics/JointTable.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

namespace {
constexpr float kDegrees = SIMD_PI / 180.0f;
}

JointTable::JointTable(BulletWorld& bullet) : bullet_(bullet) {}

JointTable::~JointTable() {
    RemoveAll();
}

void JointTable::RemoveAll() {
    for (auto& r : records_) RemoveConstraint(r);
}

void JointTable::Queue(int slot) {
    JointRecord& r = records_[static_cast<size_t>(slot)];
    if (r.queued) return;
    r.queued = true;
    queue_.push_back(slot);
}

void JointTable::JointChanged(core::CharacterJoint& joint) {
    if (joint.slot_ < 0) {
        if (freeSlots_.empty()) {
            joint.slot_ = static_cast<int>(records_.size());
            records_.emplace_back();
        } else {
            joint.slot_ = freeSlots_.back();
            freeSlots_.pop_back();
        }
        JointRecord& r = records_[static_cast<size_t>(joint.slot_)];
        r = JointRecord{};
        r.joint = &joint;
        r.used = true;
    }
    Queue(joint.slot_);
}

void JointTable::JointDestroyed(core::CharacterJoint& joint) {
    if (joint.slot_ < 0) return;
    JointRecord& r = records_[static_cast<size_t>(joint.slot_)];
    RemoveConstraint(r);
    r.used = false;
    r.joint.Reset();
    freeSlots_.push_back(joint.slot_);
    joint.slot_ = -1;
}

void JointTable::DetachBody(BodyId body) {
    for (size_t i = 0; i < records_.size(); ++i) {
        JointRecord& r = records_[i];
        if (!r.constraint || (r.own != body && r.connected != body)) continue;
        RemoveConstraint(r);
        Queue(static_cast<int>(i));
    }
}

void JointTable::RemoveConstraint(JointRecord& r) {
    if (!r.constraint) return;
    // Bodies asleep in the joint's hold must feel it let go.
    r.constraint->getRigidBodyA().activate();
    r.constraint->getRigidBodyB().activate();
    bullet_.world().removeConstraint(r.constraint.get());
    r.constraint.reset();
    r.own = r.connected = {};
}

void JointTable::Flush(BodyTable& bodies) {
    if (queue_.empty()) return;
    pass_.swap(queue_);
    for (int slot : pass_) {
        JointRecord& r = records_[static_cast<size_t>(slot)];
        r.queued = false;
        if (r.used) Build(r, bodies, slot);
    }
    pass_.clear();
}

void JointTable::Build(JointRecord& r, BodyTable& bodies, int slot) {
    RemoveConstraint(r);
    core::CharacterJoint* joint = r.joint.Get();
    if (!joint || !joint->isActiveAndEnabled()) return;
    core::Rigidbody* own = joint->GetComponent<core::Rigidbody>();
    if (!own) {
        if (!r.reportedMissingBody)
            core::LogError("CharacterJoint on ", joint->gameObject().name,
                           " needs a Rigidbody on the same object");
        r.reportedMissingBody = true;
        return;
    }
    core::Rigidbody* connected = joint->connectedBody();
    // A constraint holds bodies of the step only.
    bodies.ReturnToWorld(*own);
    if (connected) bodies.ReturnToWorld(*connected);
    const BodyRecord* a = bodies.RecordOf(*own);
    const BodyRecord* b = connected ? bodies.RecordOf(*connected) : nullptr;
    if (!a || !a->inWorld || (connected && (!b || !b->inWorld))) {
        // A body is switched off or not built yet: try again at the next flush.
        Queue(slot);
        return;
    }

    // Bullet limits twist symmetrically; turning A's frame by the middle of
    // the range gives the asymmetric range the designer set.
    float low = joint->lowTwistLimit_,
          high = std::max(joint->highTwistLimit_, joint->lowTwistLimit_);
    btTransform jointFrame = ToBt(joint->restAnchor_, joint->restBasis_);
    btTransform twistMiddle(btQuaternion(btVector3(1, 0, 0), -0.5f * (low + high) * kDegrees));
    btTransform frameA = a->offsetInverse * jointFrame * twistMiddle;
    btRigidBody& bodyA = *a->body();
    if (b) {
        btTransform frameB = b->offsetInverse *
                             ToBt(joint->restOffsetPosition_, joint->restOffsetRotation_) *
                             jointFrame;
        r.constraint = std::make_unique<btConeTwistConstraint>(bodyA, *b->body(), frameA, frameB);
    } else {
        // Bullet's one-body form pins the joint to the world origin; pin it where it is.
        r.constraint = std::make_unique<btConeTwistConstraint>(
            bodyA, btTypedConstraint::getFixedBody(), frameA, bodyA.getWorldTransform() * frameA);
    }
    // Bullet's first swing span turns about the frame's z axis, the second about its y axis.
    r.constraint->setLimit(joint->swing2Limit_ * kDegrees, joint->swing1Limit_ * kDegrees,
                           0.5f * (high - low) * kDegrees);
    bullet_.world().addConstraint(r.constraint.get(), !joint->enableCollision_);
    r.own = bodies.IdOf(bodyA);
    r.connected = b ? bodies.IdOf(*b->object) : BodyId{};
}

void JointTable::WakeWhatHangsFromMovingBodies() {
    for (JointRecord& r : records_) {
        if (!r.used || !r.constraint) continue;
        btTypedConstraint& constraint =
            *r.constraint;  // the cone-twist form hides the writable bodies
        btRigidBody& a = constraint.getRigidBodyA();
        btRigidBody& b = constraint.getRigidBodyB();
        // A kinematic body stays awake while it moves and falls asleep soon after it stops.
        if (a.isKinematicObject() && a.isActive() && !b.isActive()) b.activate(true);
        if (b.isKinematicObject() && b.isActive() && !a.isActive()) a.activate(true);
    }
}

}  // namespace physics
