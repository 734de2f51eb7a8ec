#pragma once
// Exhaust smoke model: faster, darker and denser smoke with engine speed.

namespace sw {
class ParticleSystem;
}

namespace game {

class CarController;

struct Smoke {
    sw::ParticleSystem* exhaust = nullptr;  // the exhaust emitter; may be absent

    void Main(CarController& controller);
};

}  // namespace game
