/*
 * Keeps exactly one of the three steering flags set after each mode choice.
 */
#include "game/core/Constants.h"

namespace game {

void Constants::setSteerMode(int index) {
    isSteeringWheel = index == 1;
    isSteerButton = index == 2;
    isSteertilt = index != 1 && index != 2;
}

void Constants::start() {
    PlayerDefaultTiltPosition = 0.0f;
}

}  // namespace game
