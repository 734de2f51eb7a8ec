#pragma once
// Rear lamps: brighter while braking or in reverse.

namespace sw {
class Light;
}

namespace game {

class CarController;

struct Lighting {
    sw::Light* rearLeft = nullptr;   // left rear lamp; may be absent
    sw::Light* rearRight = nullptr;  // right rear lamp; may be absent

    void Main(CarController& controller);
};

}  // namespace game
