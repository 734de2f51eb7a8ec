#pragma once
// Conversions between the engine's maths types and Bullet's (internal to the physics layer).
// Both use the same component order and the same quaternion algebra, so values map one to one.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace sw {

inline btVector3 toBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(Vector3 p, Quaternion q) {
    return btTransform(toBt(q), toBt(p));
}

}  // namespace sw
