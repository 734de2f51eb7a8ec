/*
 * Turns a box's full extents into a Bullet shape and a volume, both under the object's scale; a
 * new size is stored before shapeChanged() is called.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ShapeHelpers.h"

namespace sw {

using shapes::absScale;
using shapes::positive;

void BoxCollider::setSize(Vector3 size) {
    size_ = size;
    shapeChanged();
}

float BoxCollider::volume() const {
    Vector3 s = Vector3::Scale(size_, absScale(*this));
    return std::fabs(s.x * s.y * s.z);
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(Vector3 scale) const {
    // btBoxShape takes half extents: size (2, 4, 6) at scale 1 gives (1, 2, 3).
    Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
    half = {positive(std::fabs(half.x), 0.001f), positive(std::fabs(half.y), 0.001f),
            positive(std::fabs(half.z), 0.001f)};
    auto shape = std::make_unique<btBoxShape>(toBt(half));
    shapes::fitMargin(*shape, 2.0f * std::min({half.x, half.y, half.z}));
    return shape;
}

}  // namespace sw
