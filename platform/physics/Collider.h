#pragma once
// The base of every collider. Colliders on an object with a Rigidbody, or
// below one, form that body's shape (each still reports itself as the
// collider that was hit); colliders with no body above them are static.
// enabled() / SetEnabled() switch a collider at run time; queries never find
// a disabled collider or one on an inactive object.
#include <type_traits>
#include <utility>

#include "platform/core/Component.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace physics {
class BodyTable;
}

namespace core {

class Rigidbody;

class Collider : public Component {
public:
    // A trigger reports what enters it and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Where the shape sits, in the object's own space.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center) { SetShapeField(center_, center); }
    // The nearest active Rigidbody on this object or above it; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the collider; empty, at the object's position, while it is off.
    Bounds bounds() const;

    // The shape the physics layer builds for this collider.
    virtual ColliderShape shape() const = 0;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    static void Reflect(ClassBuilder<Collider>& c) {
        c.Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
    }

protected:
    // Every field a shape is built from is set through here, so the body is rebuilt.
    template <class T>
    void SetShapeField(T& field, std::type_identity_t<T> value) {
        field = std::move(value);
        ShapeChanged();
    }

private:
    friend class physics::BodyTable;
    void ShapeChanged();

    bool isTrigger_ = false;
    Vector3 center_{0, 0, 0};
    physics::BodyId placedIn_;  // the body built with this collider's shape
    int childIndex_ = -1;       // its shape within that body; -1 when too thin to build
    bool queued_ = false;       // waits for the body table to place it
    bool shapeDirty_ = false;
};

}  // namespace core
