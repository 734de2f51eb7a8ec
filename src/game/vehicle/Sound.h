#pragma once
// Engine sound model: the engine source's pitch follows the engine speed (smoothed, with a
// little random wobble) and its volume the speed and throttle; the turbo's whine follows the
// turbo speed.

namespace game {

class CarController;

struct Sound {
    float oldPitch = 0.0f;      // the engine source's pitch at the start of the step
    float targetPitch = 0.0f;   // pitch the source moves towards
    float targetVolume = 0.0f;  // volume given to the source

    void Main(CarController& controller);
};

}  // namespace game
