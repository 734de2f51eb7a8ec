#pragma once
// Base of the joints: binds the body on this object to connectedBody (or to its place in the
// world when there is none). anchor is in this object's local space; the connected body's
// anchor is taken from where the two bodies are when the joint is built.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

class btTypedConstraint;
class btRigidBody;

namespace sw {

class RigidBody;
class PhysicsWorld;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    RigidBody* connectedBody() const { return connected_.get(); }
    void setConnectedBody(RigidBody* body);
    Vector3 anchor() const { return anchor_; }
    void setAnchor(Vector3 local);
    // Local axis of the joint (the hinge axis for a HingeJoint).
    Vector3 axis() const { return axis_; }
    void setAxis(Vector3 local);

    void onEnable() override;
    void onDisable() override;

    // Internal: builds the Bullet constraint between two built bodies (b may be null: world).
    virtual std::unique_ptr<btTypedConstraint> build(btRigidBody& a, btRigidBody* b) = 0;
    std::unique_ptr<btTypedConstraint>& constraint() { return constraint_; }
    btTypedConstraint* constraintPtr() const { return constraint_.get(); }

protected:
    void changed();

private:
    friend class PhysicsWorld;
    Ref<RigidBody> connected_;
    Vector3 anchor_{};
    Vector3 axis_{1, 0, 0};
    std::unique_ptr<btTypedConstraint> constraint_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace sw
