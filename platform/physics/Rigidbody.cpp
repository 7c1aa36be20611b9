#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Core.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsSystem.h"

namespace core {
namespace {

using physics::FromBt;
using physics::ToBt;

physics::BodyTable* Bodies() {
    auto* system = physics::PhysicsSystem::Current();
    return system ? &system->bodies() : nullptr;
}

btRigidBody* BuiltBody(const Rigidbody& rigidbody) {
    auto* bodies = Bodies();
    return bodies ? bodies->BuiltBody(rigidbody) : nullptr;
}

void SettingsChanged(Rigidbody& rigidbody) {
    if (auto* bodies = Bodies()) bodies->RigidbodySettingsChanged(rigidbody);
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
    btRigidBody* body = BuiltBody(*this);
    return body ? FromBt(body->getLinearVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    btRigidBody* body = BuiltBody(*this);
    if (!body || isKinematic_) return;
    body->setLinearVelocity(ToBt(velocity));
    body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* body = BuiltBody(*this);
    return body ? FromBt(body->getAngularVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    btRigidBody* body = BuiltBody(*this);
    if (!body || isKinematic_) return;
    body->setAngularVelocity(ToBt(angularVelocity));
    body->activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    Vector3 local(0, 0, 0);
    if (BuiltBody(*this)) local = FromBt(Bodies()->RecordOf(*this)->offset.getOrigin());
    return transform().position() + transform().rotation() * local;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    auto* bodies = Bodies();
    if (!bodies) return;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        // Applied inside the next step: Bullet drops forces at the end of every step.
        pendingForce_ += mode == ForceMode::Force ? force : force * mass_;
        bodies->QueueForce(*this);
        return;
    }
    btRigidBody* body = bodies->BuiltBody(*this);
    if (!body) return;
    btVector3 change = mode == ForceMode::Impulse ? ToBt(force) * body->getInvMass() : ToBt(force);
    body->setLinearVelocity(body->getLinearVelocity() + change);
    body->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* body = BuiltBody(*this);
    if (!body) return;
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = BuiltBody(*this)) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = BuiltBody(*this);
    return !body || body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    if (auto* bodies = Bodies()) bodies->RigidbodyChanged(*this);
}

void Rigidbody::OnDisable() {
    if (auto* bodies = Bodies()) bodies->RigidbodyChanged(*this);
}

void Rigidbody::OnDestroy() {
    if (auto* bodies = Bodies()) bodies->RigidbodyDestroyed(*this);
}

}  // namespace core
