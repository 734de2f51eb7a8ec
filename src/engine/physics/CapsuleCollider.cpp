/*
 * Models a capsule along one local axis, deriving Bullet's radius and cylinder length from radius,
 * total height and scale; volume() and createShape() repeat the same arithmetic, so change them
 * together.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ShapeHelpers.h"

namespace sw {

using shapes::absScale;
using shapes::positive;

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}
void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

float CapsuleCollider::volume() const {
    Vector3 s = absScale(*this);
    float along = s[direction_];
    // The % 3 picks the other two axes (direction 1 gives 2 and 0); the larger scale wins because
    // the cross-section stays round.
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float r = radius_ * across;
    // Height includes both caps: height 2 and radius 0.5 leave a cylinder of 1.
    float cyl = std::max(0.0f, height_ * along - 2.0f * r);
    return Mathf::PI * r * r * cyl + 4.0f / 3.0f * Mathf::PI * r * r * r;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(Vector3 scale) const {
    int axis = std::clamp(direction_, 0, 2);
    float along = scale[axis];
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = positive(radius_ * across, 0.001f);
    // The cylinder part; a capsule shorter than its two caps is a sphere.
    float cyl = std::max(0.0f, height_ * along - 2.0f * r);
    // Bullet has one class per axis; plain btCapsuleShape runs along y.
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cyl);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cyl);
        default:
            return std::make_unique<btCapsuleShape>(r, cyl);
    }
}

}  // namespace sw
