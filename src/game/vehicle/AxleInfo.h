#pragma once
// One axle of a vehicle: its two wheels, whether it is driven and steers, and the drive step's
// values for it.

#include "game/vehicle/WheelInfo.h"

namespace game {

struct AxleInfo {
    WheelInfo leftWheel;      // left wheel
    WheelInfo rightWheel;     // right wheel
    bool motor = true;        // the axle is driven
    bool steering = false;    // the axle steers
    float steerCoeff = 0.0f;  // factor on the steering angle (negative steers the other way)
    float torque = 0.0f;      // drive torque given to the axle in this step (N·m)
    float axleRpm = 0.0f;     // mean absolute wheel speed of the axle in this step
    bool axleSlip = false;    // kept with the record; nothing sets it
};

}  // namespace game
