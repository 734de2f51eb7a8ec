#include "engine/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"

namespace sw {

std::unique_ptr<btTypedConstraint> FixedJoint::build(btRigidBody& a, btRigidBody* b) {
    // One world frame at the anchor, expressed in both bodies' frames as they are now.
    btTransform pivot(btQuaternion::getIdentity(), toBt(transform().transformPoint(anchor())));
    btTransform inA = a.getWorldTransform().inverse() * pivot;
    if (b)
        return std::make_unique<btFixedConstraint>(a, *b, inA,
                                                   b->getWorldTransform().inverse() * pivot);
    return std::make_unique<btFixedConstraint>(a, btTypedConstraint::getFixedBody(), inA, pivot);
}

}  // namespace sw
