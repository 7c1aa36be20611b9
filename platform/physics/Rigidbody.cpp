/*
 * Holds a body's settings and passes each change to the body table, which looks up the matching
 * Bullet body. Settings are stored even when no physics system is live, while velocities live in
 * the Bullet body and have no copy here. Continuous forces add up in the component until a step
 * takes them; impulses and velocity changes act on the built body at once. Calls that need a
 * Bullet body do nothing, or answer as for a body at rest, when none is built.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Core.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsSystem.h"

namespace core {
namespace {

using physics::FromBt;
using physics::PhysicsSystem;
using physics::ToBt;

btRigidBody* BuiltBody(const Rigidbody& rigidbody) {
    auto* bodies = PhysicsSystem::CurrentBodies();
    return bodies ? bodies->BuiltBody(rigidbody) : nullptr;
}

void SettingsChanged(Rigidbody& rigidbody) {
    if (auto* bodies = PhysicsSystem::CurrentBodies()) bodies->RigidbodySettingsChanged(rigidbody);
}

// Switched on or off: the colliders below join this body or leave it.
void ReportChanged(Rigidbody& rigidbody) {
    if (auto* bodies = PhysicsSystem::CurrentBodies()) bodies->RigidbodyChanged(rigidbody);
}

using BulletVelocity = const btVector3& (btRigidBody::*)() const;
using SetBulletVelocity = void (btRigidBody::*)(const btVector3&);

// A body not yet in the world is at rest.
Vector3 ReadVelocity(const Rigidbody& rigidbody, BulletVelocity read) {
    btRigidBody* body = BuiltBody(rigidbody);
    return body ? FromBt((body->*read)()) : Vector3(0, 0, 0);
}

// A kinematic body's velocity comes from how its transform moves: only a simulated one is set.
void WriteVelocity(const Rigidbody& rigidbody, SetBulletVelocity write, const Vector3& velocity) {
    btRigidBody* body = BuiltBody(rigidbody);
    if (!body || rigidbody.isKinematic()) return;
    (body->*write)(ToBt(velocity));
    // Setting a velocity does not wake a sleeping Bullet body, so without this it would stay where
    // it is.
    body->activate(true);
}

}  // namespace

ARCHERY_CLASS(Rigidbody);

void Rigidbody::Reflect(ClassBuilder<Rigidbody>& c) {
    c.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated test so that NaN is refused along with zero and negative masses.
    if (!(mass > 0)) {
        LogError("Rigidbody on ", gameObject().name, ": mass must be above 0, not ", mass,
                 "; kept ", mass_);
        return;
    }
    mass_ = mass;
    SettingsChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    SettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
    SettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    SettingsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    SettingsChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    return ReadVelocity(*this, &btRigidBody::getLinearVelocity);
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    WriteVelocity(*this, &btRigidBody::setLinearVelocity, velocity);
}

Vector3 Rigidbody::angularVelocity() const {
    return ReadVelocity(*this, &btRigidBody::getAngularVelocity);
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    WriteVelocity(*this, &btRigidBody::setAngularVelocity, angularVelocity);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // The offset's origin is the centre of mass in the body's own space; it is rotated but not
    // scaled. Without a built body the answer is the object's position.
    Vector3 local(0, 0, 0);
    if (BuiltBody(*this))
        local = FromBt(PhysicsSystem::CurrentBodies()->RecordOf(*this)->offset.getOrigin());
    return transform().position() + transform().rotation() * local;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    auto* bodies = PhysicsSystem::CurrentBodies();
    if (!bodies) return;
    // Both continuous modes are summed as forces: an acceleration of 3 on a mass of 2 is stored as
    // 6, using the mass at the time of the call. Unlike the immediate modes below, they do not
    // look for a built body.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        // Applied inside the next step: Bullet drops forces at the end of every step.
        pendingForce_ += mode == ForceMode::Force ? force : force * mass_;
        bodies->QueueForce(*this);
        return;
    }
    btRigidBody* body = bodies->BuiltBody(*this);
    if (!body) return;
    // An impulse of 10 on a mass of 5 changes the velocity by 10 × 0.2 = 2; a velocity change is
    // taken as it is.
    btVector3 change = mode == ForceMode::Impulse ? ToBt(force) * body->getInvMass() : ToBt(force);
    body->setLinearVelocity(body->getLinearVelocity() + change);
    body->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* body = BuiltBody(*this);
    if (!body) return;
    // Velocities are cleared first, or the body would carry on with its old motion once woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    btRigidBody* body = BuiltBody(*this);
    if (!body) return;
    // A settled body may be parked outside the world that is stepped, where activating it alone
    // would not make it move.
    PhysicsSystem::CurrentBodies()->ReturnToWorld(*this);
    body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = BuiltBody(*this);
    // A body that is not built counts as asleep.
    return !body || body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    ReportChanged(*this);
}

void Rigidbody::OnDisable() {
    ReportChanged(*this);
}

void Rigidbody::OnDestroy() {
    if (auto* bodies = PhysicsSystem::CurrentBodies()) bodies->RigidbodyDestroyed(*this);
}

}  // namespace core
