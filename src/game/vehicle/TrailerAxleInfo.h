#pragma once
// One axle of a trailer: its two wheels (the trailer uses their colliders and visuals).

#include "game/vehicle/WheelInfo.h"

namespace game {

struct TrailerAxleInfo {
    WheelInfo leftWheel;   // left wheel
    WheelInfo rightWheel;  // right wheel
};

}  // namespace game
