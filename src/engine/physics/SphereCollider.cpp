/*
 * Sizes a sphere by its radius times the largest scale axis, so it stays round under uneven scale:
 * radius 0.5 at scale (1, 2, 1) gives 1.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ShapeHelpers.h"

namespace sw {

using shapes::absScale;
using shapes::positive;

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

float SphereCollider::volume() const {
    Vector3 s = absScale(*this);
    float r = radius_ * std::max({s.x, s.y, s.z});
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(Vector3 scale) const {
    // A zero, negative or non-finite radius becomes 0.001, so Bullet gets a usable sphere.
    float r = positive(radius_ * std::max({scale.x, scale.y, scale.z}), 0.001f);
    return std::make_unique<btSphereShape>(r);
}

}  // namespace sw
