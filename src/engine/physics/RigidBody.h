#pragma once
// A simulated body. Its colliders are those on its object and on child objects without a body
// of their own. Poses are written back to the Transform after each fixed step; a Transform
// moved by game code teleports a dynamic body and moves a kinematic one.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;

namespace sw {

class PhysicsWorld;

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    // Mass in kg (> 0).
    float mass() const { return mass_; }
    void setMass(float mass);
    // Linear and angular drag: the velocity decays as exp(-drag * t).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);

    // Centre of mass in the object's local space. Until set it is the volume-weighted centre of
    // the colliders; resetCenterOfMass() returns to that.
    Vector3 centerOfMass() const;
    void setCenterOfMass(Vector3 local);
    void resetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // World velocity (m/s) and angular velocity (rad/s, world axes).
    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);
    // Velocity of the body at a world point.
    Vector3 getPointVelocity(Vector3 worldPoint) const;

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // A kinematic body follows its Transform and pushes dynamic bodies, but no force moves it.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);

    // Per-axis locks (world axes). Locked axes hold their value under any push.
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);

    // Sleeping: a body slower than sleepThreshold (m/s, and rad/s for spinning) for a while
    // stops being simulated until something touches it or it is woken.
    bool isSleeping() const;
    void sleep();
    void wakeUp();
    float sleepThreshold() const { return sleepThreshold_; }
    void setSleepThreshold(float threshold);

    // Kinematic bodies: move to a pose in the next step (the same as setting the Transform).
    void movePosition(Vector3 position);
    void moveRotation(Quaternion rotation);

    void onEnable() override;
    void onDisable() override;

    // Internal to the physics layer.
    struct Internal;
    Internal& internal() { return *internal_; }
    const Internal& internal() const { return *internal_; }

private:
    friend class PhysicsWorld;
    // The Bullet body with pending changes built; velocities do not depend on poses, so
    // reading them does not bring the world's poses in line as bullet() does.
    btRigidBody* built() const;
    btRigidBody* bullet() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool comSet_ = false;
    Vector3 com_{};
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float sleepThreshold_ = 0.05f;
    std::unique_ptr<Internal> internal_;
};

}  // namespace sw
