#pragma once
// Helpers shared by the primitive colliders' shape building (internal to the physics layer).

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace sw::shapes {

// The object's scale without signs (mirroring does not change a shape's size).
inline Vector3 absScale(const Collider& c) {
    Vector3 s = c.transform().lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

inline float positive(float v, float fallback) {
    return std::isfinite(v) && v > 0.0f ? v : fallback;
}

// Bullet keeps a collision margin around convex shapes; keep it below a tenth of the smallest
// extent so thin shapes stay the size asked for.
inline void fitMargin(btCollisionShape& shape, float smallestExtent) {
    shape.setMargin(std::min(0.04f, std::max(0.001f, smallestExtent * 0.1f)));
}

}  // namespace sw::shapes
