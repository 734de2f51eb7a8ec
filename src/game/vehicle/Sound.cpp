/*
 * Sets pitch and volume of the engine source from engine speed and throttle input, and those of
 * the turbine source from turbine speed. Engine pitch eases towards its target from step to step,
 * while the volumes and the turbine pitch are set directly.
 */
#include "game/vehicle/Sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/vehicle/CarController.h"

namespace game {

void Sound::Main(CarController& c) {
    const Engine& engine = c.engine;
    if (sw::AudioSource* source = engine.sound) {
        float dt = sw::Time::deltaTime();
        float r = (engine.currentRpm - engine.minRpm) / engine.maxRpm;
        oldPitch = source->pitch();
        targetPitch = std::min(r * 1.5f + 1.0f + sw::Random::range(-0.1f, 0.1f), 10.0f);
        float rate;
        if (sw::Time::timeScale() < 0.9f) {
            // In slow motion the pitch drops with the time scale and moves at a faster rate.
            targetPitch *= sw::Time::timeScale();
            rate = 15.0f;
        } else {
            rate = oldPitch < targetPitch ? 8.0f : 5.0f;
        }
        // At rate 8 and a step of 0.02 s the pitch covers 16 % of the gap; the cap at 1 stops a
        // long frame from overshooting.
        source->setPitch(oldPitch + (targetPitch - oldPitch) * std::min(dt * rate, 1.0f));
        targetVolume = 0.3f + std::fabs(c.inputs.yAxis) * 0.1f + r * 0.2f;
        source->setVolume(targetVolume);
    }
    if (engine.hasTurbine && engine.turbine.sound) {
        float t = engine.turbine.rpm / engine.turbine.maxRpm;
        engine.turbine.sound->setVolume(t * 0.1f);
        engine.turbine.sound->setPitch(t * 0.5f + 0.1f);
    }
}

}  // namespace game
