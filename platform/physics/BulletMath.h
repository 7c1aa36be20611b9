#pragma once
// Conversions between the engine's vectors and Bullet's. Both use the same
// component order and rotation conventions, so these only copy.
#include <LinearMath/btTransform.h>

#include "platform/core/Math.h"

namespace physics {

inline btVector3 ToBt(const core::Vector3& v) {
    return {v.x, v.y, v.z};
}
inline core::Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const core::Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline core::Quaternion FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const core::Vector3& position, const core::Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace physics
