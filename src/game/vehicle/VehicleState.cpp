/*
 * Copies a vehicle's readings at the moment of the call, keeping the defaults of zero speed,
 * neutral and zero rpm where a component is absent.
 */
#include "game/vehicle/VehicleState.h"

#include "engine/physics/RigidBody.h"
#include "game/vehicle/CarController.h"

namespace game {

VehicleState VehicleState::of(const sw::GameObject& vehicle) {
    VehicleState s;
    if (auto* rb = vehicle.getComponent<sw::RigidBody>())
        s.speed = rb->velocity().magnitude();
    if (auto* car = vehicle.getComponent<CarController>()) {
        s.gear = car->transmission.gear;
        s.rpm = car->engine.currentRpm;
    }
    return s;
}

}  // namespace game
