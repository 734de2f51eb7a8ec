/*
 * Registers Move under its name in awake, so that start can schedule it by name.
 */
#include "game/tools/WaterMovement.h"

namespace game {

void WaterMovement::awake() {
    defineOperation("Move", [this] { Move(); });
}

void WaterMovement::start() {
    invokeRepeating("Move", 0.0f, kPeriod);
}

void WaterMovement::Move() {
    if (water)
        water->mainTextureOffset.x += kStep;
}

}  // namespace game
