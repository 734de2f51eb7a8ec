#pragma once
// Turbocharger model of a vehicle's engine: spins up towards a speed proportional to the
// engine's and adds a share of torque (applied by Engine).

namespace sw {
class AudioSource;
}

namespace game {

class Engine;

struct Turbine {
    float rpm = 0.0f;                  // turbo speed
    float spinupSpeedMod = 0.5f;       // spin-up rate per second (blend factor per second)
    float maxRpm = 100000.0f;          // highest turbo speed
    float startRpm = 0.0f;             // engine speed at or below which the turbo stops
    float powerModifier = 0.3f;        // extra torque share at full turbo speed (0.3 = +30 %)
    sw::AudioSource* sound = nullptr;  // the turbo's whine; may be absent

    // One step of dt seconds, seeing the engine speed of the previous step.
    void Main(const Engine& engine, float dt);
    // The same with the duration of the current physics step.
    void Main(const Engine& engine);
};

}  // namespace game
