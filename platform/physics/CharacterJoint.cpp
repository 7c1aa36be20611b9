/*
 * Measures the rest pose a joint's limits count from and tells the current joint table when the
 * joint must be built or dropped. The pose is taken in Awake and again when the connected body is
 * replaced. Without a current joint table the reports do nothing, but the pose is still measured.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/core/Core.h"
#include "platform/physics/JointTable.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace core {
namespace {

using physics::PhysicsSystem;

// Switched on or off, or given another body: the joint is built again.
void ReportChanged(CharacterJoint& joint) {
    if (auto* joints = PhysicsSystem::CurrentJoints()) joints->JointChanged(joint);
}

// The rotation whose x axis is `axis` and whose y axis is as close to `swingAxis` as possible.
Quaternion BasisOf(Vector3 axis, Vector3 swingAxis) {
    Vector3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(1, 0, 0);
    // Takes out the part of swingAxis along x, leaving y at a right angle to it.
    Vector3 y = swingAxis - x * glm::dot(swingAxis, x);
    // A swingAxis parallel to the axis leaves nothing to normalize, so a world axis well away from
    // x stands in. With both along y, x.y is 1 and y becomes (0, 0, 1).
    if (glm::length(y) < 1e-6f)
        y = std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) - x * x.y : Vector3(0, 0, 1) - x * x.z;
    y = glm::normalize(y);
    return glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
}

}  // namespace

ARCHERY_CLASS(CharacterJoint);

void CharacterJoint::Reflect(ClassBuilder<CharacterJoint>& c) {
    c.Field("connectedBody", &CharacterJoint::connectedBody_)
        .Field("anchor", &CharacterJoint::anchor_)
        .Field("axis", &CharacterJoint::axis_)
        .Field("swingAxis", &CharacterJoint::swingAxis_)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit_)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit_)
        .Field("swing1Limit", &CharacterJoint::swing1Limit_)
        .Field("swing2Limit", &CharacterJoint::swing2Limit_)
        .Field("enableCollision", &CharacterJoint::enableCollision_);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // Measured before the report, so the table never sees the new body with the old offsets.
    MeasureRest();
    if (slot_ >= 0) ReportChanged(*this);
}

void CharacterJoint::MeasureRest() {
    const Transform& t = transform();
    // Scaled but not rotated: anchor (0.5, 0, 0) under scale 2 gives (1, 0, 0) in the object's own
    // axes.
    restAnchor_ = t.lossyScale() * anchor_;
    restBasis_ = BasisOf(axis_, swingAxis_);
    // With no connected body the offsets keep their earlier values.
    if (Rigidbody* body = connectedBody_.Get()) {
        const Transform& other = body->transform();
        Quaternion toOther = glm::inverse(other.rotation());
        restOffsetRotation_ = toOther * t.rotation();
        restOffsetPosition_ = toOther * (t.position() - other.position());
    }
}

void CharacterJoint::Awake() {
    MeasureRest();
}

void CharacterJoint::OnEnable() {
    // The rest pose is not measured here, so switching the joint off and on keeps its limits where
    // they were.
    ReportChanged(*this);
}

void CharacterJoint::OnDisable() {
    ReportChanged(*this);
}

void CharacterJoint::OnDestroy() {
    if (auto* joints = PhysicsSystem::CurrentJoints()) joints->JointDestroyed(*this);
}

}  // namespace core
