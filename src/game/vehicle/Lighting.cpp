/*
 * Sets both rear lamps to 8 in reverse or neutral (gear index below 1) or while braking, otherwise
 * to 4; unless both lamps exist, neither changes.
 */
#include "game/vehicle/Lighting.h"

#include "engine/render/Light.h"
#include "game/vehicle/CarController.h"

namespace game {

void Lighting::Main(CarController& c) {
    if (!rearLeft || !rearRight)
        return;
    float intensity = c.transmission.gear < 1 || c.brake ? 8.0f : 4.0f;
    rearLeft->intensity = intensity;
    rearRight->intensity = intensity;
}

}  // namespace game
