/*
 * Derives exhaust speed, shade and density from the share of maximum rpm: at half, speed is 3,
 * grey 0.43, opacity 0.57 and emission 12.5.
 */
#include "game/vehicle/Smoke.h"

#include "engine/render/ParticleSystem.h"
#include "game/vehicle/CarController.h"

namespace game {

void Smoke::Main(CarController& c) {
    if (!exhaust)
        return;
    float q = c.engine.currentRpm / c.engine.maxRpm;
    exhaust->startSpeed = q * 4.0f + 1.0f;
    float grey = 0.6f - q / 3.0f;
    exhaust->startColor = sw::Color(grey, grey, grey, 1.0f - grey);
    exhaust->emissionRate = q * 25.0f;
}

}  // namespace game
