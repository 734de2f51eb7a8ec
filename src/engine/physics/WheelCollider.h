#pragma once
// A ray-cast wheel on a child object of a vehicle body. The suspension ray runs from the wheel
// centre (the object's position plus center) down the object's local y, over
// suspensionDistance + radius. Spring and damper push towards targetPosition; the tyre forces
// follow slip curves times the wheel load. The wheels of one body are integrated together by
// the body's vehicle solver, in sub-steps of the fixed step.
//
// Slips are slip velocities in m/s (the wheel's surface speed minus the ground speed along
// the wheel, and the sideways ground speed), so the curves need no division by the vehicle's
// speed and behave the same at rest as on the move. At low speed the tyre holds like static
// friction up to the curve's extremum: a braked vehicle stands still on a slope and a parked
// one does not creep.

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace sw {

class Collider;
class RigidBody;
class PhysicsWorld;

// Tyre force per unit of load as a function of slip: rises from (0, 0) to the extremum, then
// falls to the asymptote, then stays there; all times stiffness.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;    // slip (m/s) of the highest force
    float extremumValue = 1.0f;   // force / load at the extremum
    float asymptoteSlip = 0.8f;   // slip (m/s) from which the force stays constant
    float asymptoteValue = 0.5f;  // force / load from asymptoteSlip on
    float stiffness = 1.0f;       // multiplies the whole curve

    // Force per unit of load at a slip (odd: negative slips give negative values). Inline: the
    // wheel solver asks twice per wheel and sub-step.
    float evaluate(float slip) const {
        float x = std::fabs(slip);
        float y;
        if (x <= extremumSlip)
            y = extremumSlip > 0.0f ? extremumValue * x / extremumSlip : extremumValue;
        else if (x < asymptoteSlip) {
            float t = (x - extremumSlip) / (asymptoteSlip - extremumSlip);
            t = t * t * (3.0f - 2.0f * t);
            y = extremumValue + (asymptoteValue - extremumValue) * t;
        } else
            y = asymptoteValue;
        return std::copysign(stiffness * y, slip);
    }
};

// Suspension spring (per wheel).
struct JointSpring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N·s/m
    float targetPosition = 0.5f;  // rest point: 0 fully extended .. 1 fully compressed
};

// Where and how a wheel touches the ground.
struct WheelHit {
    Vector3 point;                 // contact point on the ground
    Vector3 normal;                // ground normal there
    Vector3 forwardDir;            // rolling direction along the ground
    Vector3 sidewaysDir;           // sideways direction along the ground (to the right)
    float force = 0.0f;            // suspension force (N)
    float forwardSlip = 0.0f;      // wheel surface speed minus ground speed along forwardDir (m/s)
    float sidewaysSlip = 0.0f;     // ground speed along sidewaysDir at the contact (m/s)
    Collider* collider = nullptr;  // the ground collider
};

class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    float radius() const { return radius_; }
    void setRadius(float r);
    // Mass of the wheel (kg): its spin inertia is mass × radius² / 2.
    float mass() const { return mass_; }
    void setMass(float m);
    float suspensionDistance() const { return suspensionDistance_; }
    void setSuspensionDistance(float d);
    JointSpring suspensionSpring() const { return spring_; }
    void setSuspensionSpring(JointSpring s) { spring_ = s; }
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) { center_ = c; }
    WheelFrictionCurve forwardFriction() const { return forward_; }
    void setForwardFriction(WheelFrictionCurve c) { forward_ = c; }
    WheelFrictionCurve sidewaysFriction() const { return sideways_; }
    void setSidewaysFriction(WheelFrictionCurve c) { sideways_ = c; }
    // Spin damping torque per rad/s of wheel speed (N·m·s).
    float wheelDampingRate() const { return dampingRate_; }
    void setWheelDampingRate(float rate) { dampingRate_ = rate; }

    // Drive torque (N·m, positive forwards), brake torque (N·m, >= 0), steering (degrees,
    // positive to the right about the wheel's local y).
    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float torque);
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float torque);
    float steerAngle() const { return steerAngle_; }
    void setSteerAngle(float degrees) { steerAngle_ = degrees; }

    // Wheel speed in revolutions per minute (positive rolling forwards).
    float rpm() const;
    bool isGrounded() const { return grounded_; }
    // False (and hit untouched) when the wheel is in the air.
    bool getGroundHit(WheelHit& hit) const;
    // The wheel's centre at the current suspension compression, and its rotation with steering
    // and spin.
    void getWorldPose(Vector3& position, Quaternion& rotation) const;
    // Share of the body's mass this wheel carries (kg).
    float sprungMass() const { return sprungMass_; }
    RigidBody* attachedRigidbody() const;

    // Sub-steps of the body's vehicle solver per fixed step: stepsBelow while the body is
    // slower than speedThreshold (m/s), stepsAbove otherwise. Applies to all wheels of the
    // body. Default: 5 m/s, 10, 10.
    void configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);

    void onEnable() override;
    void onDisable() override;

private:
    friend class VehicleSolver;
    friend class PhysicsWorld;
    float radius_ = 0.5f;
    float mass_ = 20.0f;
    float suspensionDistance_ = 0.3f;
    JointSpring spring_;
    Vector3 center_{};
    WheelFrictionCurve forward_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sideways_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float dampingRate_ = 0.25f;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;

    // Simulation state, owned by the vehicle solver.
    float omega_ = 0.0f;        // spin (rad/s)
    float spinAngle_ = 0.0f;    // accumulated spin (degrees)
    float compression_ = 0.0f;  // 0 fully extended .. suspensionDistance
    bool grounded_ = false;
    bool wakeRequest_ = false;  // input changed in a way that must wake a sleeping body
    float sprungMass_ = 0.0f;
    uint64_t restPose_ = 0;   // body pose version of the last ray pass while asleep (0: none)
    float restSteer_ = 0.0f;  // steering angle of that pass
    WheelHit hit_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace sw
