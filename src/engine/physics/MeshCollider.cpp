#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ShapeHelpers.h"

namespace sw {

using shapes::absScale;
using shapes::positive;

void MeshCollider::setPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    shapeChanged();
}

float MeshCollider::volume() const {
    if (points_.empty())
        return 0.0f;
    Vector3 lo = points_[0], hi = points_[0];
    for (Vector3 p : points_)
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    Vector3 s = Vector3::Scale(hi - lo, absScale(*this));
    // The hull of a box's corners fills the box; rounder hulls fill about half of it.
    return 0.75f * s.x * s.y * s.z;
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(Vector3 scale) const {
    if (points_.size() < 4) {
        Log::warning("MeshCollider on '", gameObject().name(),
                     "': fewer than 4 points; using a small sphere");
        return std::make_unique<btSphereShape>(0.01f);
    }
    auto shape = std::make_unique<btConvexHullShape>();
    for (Vector3 p : points_)
        shape->addPoint(toBt(Vector3::Scale(p, scale)), false);
    // Keep only the hull's own vertices so large point sets stay cheap to collide.
    shape->optimizeConvexHull();
    shape->recalcLocalAabb();
    shape->setMargin(0.01f);
    return shape;
}

}  // namespace sw
