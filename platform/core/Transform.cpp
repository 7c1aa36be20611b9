/*
 * Stores a local pose per node of a tree and works out world poses on demand by recursing through
 * parent_, so nothing in world space is cached. World setters convert their argument into the
 * parent's space and end in the local setters, which store it and call Touch to stamp a new
 * version and report the change. SetParent fills in the local fields itself, then tells the World
 * so that activity follows the new parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/ChangeList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace core {

ARCHERY_CLASS(Transform);

void Transform::Touch() {
    static uint64_t lastVersion = 0;  // one count for all transforms, see worldVersion
    // Sharing the count makes the maximum in worldVersion rise on any change in the chain. If a
    // child holds the latest stamp, 7, and its parent 5, moving the parent stamps it 8; a count of
    // its own would give 6 and hide the move behind the 7.
    version_ = ++lastVersion;
    TransformChanges().Note(*this);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

// Multiplies axis by axis and ignores rotation, so under a rotated, unevenly scaled parent it is
// only an approximation.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Quaternion Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// Scales, rotates, then moves, and hands the result up. With scale 2, no rotation and position x
// 1, a local x of 3 becomes 2 * 3 + 1 = 7.
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes the ancestors first, then this transform in reverse order: (7 - 1) / 2 = 3. An axis with
// zero scale cannot be undone and gives 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 s = localScale_;
    Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // With the target practically at this position there is no direction to face, so the rotation
    // stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the World branch multiplies
        // on the left of the world rotation.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would leave the walks up the parent chain without an end.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        LogError("cannot parent ", gameObject().name, " under its own descendant ",
                 newParent->gameObject().name);
        return;
    }
    // Read before the links change, because these values are computed through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        // World scale 2 under a parent of scale 4 gives 0.5; under a zero-scaled parent axis the
        // world scale is kept as the local one.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)};
    }
    Touch();
    World::Current().OnParentChanged(gameObject());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Takes one name per round; the first child with that name wins. A missing name or an empty path
// gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject().name == part) {
                next = child;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions with this transform already taken out: among 4 siblings, 9
    // becomes 3, the end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* child : copy) child->SetParent(nullptr, true);
}

}  // namespace core
