#pragma once
// What a tester sees of a vehicle: speed, gear and engine speed.

#include "engine/core/GameObject.h"

namespace game {

struct VehicleState {
    float speed = 0.0f;  // m/s, magnitude of the body's velocity
    int gear = 1;        // 0 reverse, 1 neutral, 2.. first and up
    float rpm = 0.0f;    // engine speed

    static VehicleState of(const sw::GameObject& vehicle);
};

}  // namespace game
