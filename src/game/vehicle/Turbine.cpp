/*
 * Eases the turbo speed towards the engine's speed scaled by the ratio of the two maximums, or
 * zeroes it at once when the engine is too slow.
 */
#include "game/vehicle/Turbine.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/vehicle/Engine.h"

namespace game {

void Turbine::Main(const Engine& engine, float dt) {
    if (engine.currentRpm <= startRpm) {
        rpm = 0.0f;
        return;
    }
    // With the default maxRpm, an engine at half its own maximum gives a target of 50000.
    float target = engine.currentRpm * (maxRpm / engine.maxRpm);
    rpm = sw::Mathf::Lerp(rpm, target, dt * spinupSpeedMod);
    rpm = std::min(rpm, maxRpm);
}

void Turbine::Main(const Engine& engine) {
    Main(engine, sw::Time::deltaTime());
}

}  // namespace game
