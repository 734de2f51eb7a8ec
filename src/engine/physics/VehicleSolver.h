#pragma once
// Integrates the wheel colliders of one body for a fixed step (internal to the physics layer).
//
// Each fixed step: one suspension ray per wheel, then a number of sub-steps. In every sub-step
// the solver predicts the body's velocity locally (gravity and the wheel impulses so far), adds
// spring and damper impulses, spins the wheels with the motor torque, and then solves the tyre
// contacts with a few projected Gauss-Seidel passes: brake and rolling resistance as a clamped
// impulse on the wheel, the rolling and sideways contact as impulses that cancel the slip,
// clamped by the friction curve times the load. Near standstill the clamp is the curve's
// extremum (static friction), and a wheel held by its brake is solved as part of the body, so
// a braked vehicle holds on a slope instead of creeping. The summed impulses are applied to
// the body before Bullet steps it.

#include <vector>

namespace sw {

class PhysicsWorld;
class RigidBody;
class WheelCollider;

class VehicleSolver {
public:
    static void step(PhysicsWorld& world, RigidBody& body,
                     const std::vector<WheelCollider*>& wheels, float dt);
};

}  // namespace sw
