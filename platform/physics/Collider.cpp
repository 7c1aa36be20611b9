#include "platform/physics/Collider.h"

#include "platform/core/Core.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace core {
namespace {

physics::BodyTable* Bodies() {
    auto* system = physics::PhysicsSystem::Current();
    return system ? &system->bodies() : nullptr;
}

}  // namespace

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (auto* bodies = Bodies()) bodies->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* body = t->gameObject().GetComponent<Rigidbody>();
            body && body->isActiveAndEnabled())
            return body;
    return nullptr;
}

Bounds Collider::bounds() const {
    auto* bodies = Bodies();
    if (!bodies) return {transform().position(), {0, 0, 0}};
    return bodies->BoundsOf(*this);
}

void Collider::ShapeChanged() {
    if (auto* bodies = Bodies()) bodies->ColliderShapeChanged(*this);
}

void Collider::OnEnable() {
    if (auto* bodies = Bodies()) bodies->ColliderChanged(*this);
}

void Collider::OnDisable() {
    if (auto* bodies = Bodies()) bodies->ColliderChanged(*this);
}

void Collider::OnDestroy() {
    if (auto* bodies = Bodies()) bodies->ColliderDestroyed(*this);
}

}  // namespace core
