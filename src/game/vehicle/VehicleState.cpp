#include "game/vehicle/VehicleState.h"

#include "engine/physics/RigidBody.h"

namespace game {

VehicleState VehicleState::of(const sw::GameObject& vehicle) {
    VehicleState s;
    if (auto* rb = vehicle.getComponent<sw::RigidBody>())
        s.speed = rb->velocity().magnitude();
    return s;
}

}  // namespace game
