/*
 * Builds a Bullet hinge from the joint's anchor and axis and reads its angle back. Changing the
 * limits only reports a change to the world, which later makes the constraint anew through
 * build(). Angles are degrees here and radians in Bullet.
 */
#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"

namespace sw {

void HingeJoint::setUseLimits(bool use) {
    useLimits_ = use;
    changed();
}

void HingeJoint::setLimits(JointLimits limits) {
    limits_ = limits;
    changed();
}

float HingeJoint::angle() const {
    // Null until the world has built the joint. The cast holds because build() makes nothing but a
    // btHingeConstraint.
    auto* hinge = static_cast<btHingeConstraint*>(constraintPtr());
    return hinge ? hinge->getHingeAngle() * Mathf::Rad2Deg : 0.0f;
}

std::unique_ptr<btTypedConstraint> HingeJoint::build(btRigidBody& a, btRigidBody* b) {
    // Bullet hinges turn about the frames' z axis: build a world frame with z along the axis.
    Vector3 axisWorld = transform().transformDirection(axis()).normalized();
    Quaternion q = Quaternion::FromToRotation(Vector3::forward(), axisWorld);
    btTransform pivot(toBt(q), toBt(transform().transformPoint(anchor())));
    btTransform inA = a.getWorldTransform().inverse() * pivot;
    std::unique_ptr<btHingeConstraint> hinge;
    if (b)
        hinge = std::make_unique<btHingeConstraint>(a, *b, inA,
                                                    b->getWorldTransform().inverse() * pivot);
    else
        hinge = std::make_unique<btHingeConstraint>(a, inA);
    if (useLimits_)
        hinge->setLimit(limits_.min * Mathf::Deg2Rad, limits_.max * Mathf::Deg2Rad);
    return hinge;
}

}  // namespace sw
