/*
 * Forwards a collider's changes to the current body table, which decides what body it belongs to;
 * nothing is built here. Without a current table, reports are dropped and bounds fall back to a
 * point.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Core.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace core {
namespace {

using physics::PhysicsSystem;

// Switched on or off, or made a trigger: the body table places the collider again.
void ReportChanged(Collider& collider) {
    if (auto* bodies = PhysicsSystem::CurrentBodies()) bodies->ColliderChanged(collider);
}

}  // namespace

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again must not queue the collider for placing.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ReportChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object and passes over inactive Rigidbodies, so a
    // disabled one lets the next active one above it take the collider.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* body = t->gameObject().GetComponent<Rigidbody>();
            body && body->isActiveAndEnabled())
            return body;
    return nullptr;
}

Bounds Collider::bounds() const {
    auto* bodies = PhysicsSystem::CurrentBodies();
    // A box of zero size at the object's position, ignoring the collider's center.
    if (!bodies) return {transform().position(), {0, 0, 0}};
    return bodies->BoundsOf(*this);
}

void Collider::ShapeChanged() {
    if (auto* bodies = PhysicsSystem::CurrentBodies()) bodies->ColliderShapeChanged(*this);
}

void Collider::OnEnable() {
    ReportChanged(*this);
}

void Collider::OnDisable() {
    ReportChanged(*this);
}

void Collider::OnDestroy() {
    if (auto* bodies = PhysicsSystem::CurrentBodies()) bodies->ColliderDestroyed(*this);
}

}  // namespace core
