#pragma once
// Position, rotation and scale in a hierarchy with ordered children. Every
// scene object has exactly one, as its first component.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace core {

enum class Space { World, Self };

class Transform : public Component {
public:
    // ---- local pose ----
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    // ---- world pose ----
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 lossyScale() const;
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    Vector3 forward() const { return rotation() * kForward; }
    Vector3 right() const { return rotation() * kRight; }
    Vector3 up() const { return rotation() * kUp; }
    void SetForward(const Vector3& f) { SetRotation(LookRotation(f, kUp)); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    void LookAt(const Vector3& target, const Vector3& worldUp = kUp);
    void LookAt(const Transform& target, const Vector3& worldUp = kUp) {
        LookAt(target.position(), worldUp);
    }
    // Rotates about the object's own axes (Self) or the world axes.
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void Translate(const Vector3& delta, Space space = Space::Self);

    // ---- hierarchy ----
    Transform* parent() const { return parent_; }
    // Keeps the world pose unless asked not to. A parent inside the object's own subtree is
    // refused.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(childCount()); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;
    void DetachChildren();

    // Rises with every change of this transform's local pose or parent, to a
    // value no transform had before (0: never changed); the physics layer
    // compares it to notice poses set by code.
    uint64_t version() const { return version_; }
    // The highest version along the parent chain: it changes exactly when the
    // world pose may have, so a body at rest is passed over without reading it.
    uint64_t worldVersion() const {
        uint64_t v = version_;
        for (const Transform* t = parent_; t; t = t->parent_) v = v > t->version_ ? v : t->version_;
        return v;
    }

private:
    friend class GameObject;
    friend class World;
    friend class AssetBuilder;
    void Touch();
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
};

}  // namespace core
