#pragma once
// Holds two bodies (or a body and the world) in their relative pose.

#include "engine/physics/Joint.h"

namespace sw {

class FixedJoint : public Joint {
public:
    std::unique_ptr<btTypedConstraint> build(btRigidBody& a, btRigidBody* b) override;
};

}  // namespace sw
