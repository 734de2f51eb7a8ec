#pragma once
// Lets two bodies turn about one axis through the anchor, optionally within angle limits.

#include "engine/physics/Joint.h"

namespace sw {

// Angle limits of a hinge, in degrees from the pose the joint was built in.
struct JointLimits {
    float min = 0.0f;  // lowest angle (degrees)
    float max = 0.0f;  // highest angle (degrees)
};

class HingeJoint : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool use);
    JointLimits limits() const { return limits_; }
    void setLimits(JointLimits limits);
    // Current angle in degrees (0 where the joint was built).
    float angle() const;

    std::unique_ptr<btTypedConstraint> build(btRigidBody& a, btRigidBody* b) override;

private:
    bool useLimits_ = false;
    JointLimits limits_;
};

}  // namespace sw
