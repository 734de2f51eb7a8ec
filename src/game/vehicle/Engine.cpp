#include "game/vehicle/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/menus/ShopManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/Transmission.h"

namespace game {

void Engine::Main(CarController& c) {
    step(c.transmission, c.carOrWjj, c.speed, c.previousSpeed, c.inputs.yAxis, c.inputs.direction,
         sw::Time::deltaTime());
}

void Engine::step(Transmission& transmission, int type, float speed, float previousSpeed,
                  float yAxis, float direction, float dt) {
    if (hasTurbine)
        turbine.Main(*this, dt);

    currentRpm = sw::Mathf::Clamp(std::fabs(transmission.toEngineRpm), minRpm, maxRpm);
    float power = getPowerAtRpm(powerArray, currentRpm, type);
    // kW at rpm to N·m; the +1 keeps the division defined at 0 rpm.
    transmission.fromEngineTorque = power * 9549.0f / (currentRpm + 1.0f);
    if (hasTurbine)
        transmission.fromEngineTorque *=
            turbine.rpm / turbine.maxRpm * turbine.powerModifier + 1.0f;

    if (transmission.isShifting)
        currentRpm = minRpm;

    // Positive while the vehicle gains speed more slowly than 0.2 m/s per step; the nearer the
    // engine is to its top speed the less a gain in speed counts against it.
    float a = 0.2f - (speed - previousSpeed) * (1.0f - currentRpm / maxRpm);
    load = std::max(sw::Mathf::Clamp01(a * 5.0f) * yAxis, 0.0f);
    // The throttle revs a standing engine hard and hardly moves it at speed.
    if (a > 0.0f && direction != 0.0f)
        currentRpm += load * 2000.0f / (speed * speed + 2.0f);
    if (currentRpm > maxRpm)
        currentRpm = maxRpm;
}

float Engine::getPowerAtRpm(const std::vector<float>& curve, float rpm, int type) const {
    assert(!curve.empty());
    if (curve.empty())
        return 0.0f;
    float base;
    int i = std::isfinite(rpm) && rpm > 0.0f ? static_cast<int>(std::floor(rpm / 1000.0f)) : 0;
    int last = static_cast<int>(curve.size()) - 1;
    if (i >= last) {
        base = curve[last];
    } else {
        float fraction = std::fmod(currentRpm, 1000.0f) / 1000.0f;
        base = curve[i] + fraction * curve[i + 1];
    }
    return base * skinFactor(type);
}

float Engine::skinFactor(int type) const {
    int skin = type == 0 ? ShopManager::carSkinID : ShopManager::wjjSkinID;
    if (skin < 0 || skin >= static_cast<int>(arrSpeed.size())) {
        // Logged once per bad index, not at the physics rate.
        static int lastBadSkin = -1;
        if (skin != lastBadSkin)
            sw::Log::warning("engine: skin index ", skin, " has no power factor; using 1");
        lastBadSkin = skin;
        return 1.0f;
    }
    return static_cast<float>(arrSpeed[skin]);
}

}  // namespace game
