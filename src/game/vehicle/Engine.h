#pragma once
// Engine model of a vehicle: engine speed from the gearbox, torque from a power curve scaled by
// the chosen paint skin, throttle load and the free revving of the throttle. Owned by value by
// the vehicle's CarController and run at the start of each of its physics steps, after the
// gearbox.

#include <vector>

#include "game/vehicle/Turbine.h"

namespace sw {
class AudioSource;
}

namespace game {

class CarController;
struct Transmission;

class Engine {
public:
    // Power factor per skin index: 0..3 the dump truck's skins, 4..7 the excavator's.
    std::vector<int> arrSpeed{1, 2, 3, 4, 1, 2, 3, 4};
    float maxRpm = 8000.0f;            // highest engine speed
    float currentRpm = 0.0f;           // current engine speed
    float minRpm = 700.0f;             // idle speed
    float load = 0.0f;                 // throttle load 0..1 of the current step
    bool hasTurbine = false;           // the engine has a turbo
    sw::AudioSource* sound = nullptr;  // the engine's sound source; may be absent
    Turbine turbine;                   // the turbo (used when hasTurbine)
    // Power in kilowatts at 0, 1000, 2000, ... rpm.
    std::vector<float> powerArray{0, 30, 60, 80, 95, 105, 100};

    // One engine step for the controller's vehicle.
    void Main(CarController& controller);
    // The same step from explicit values: the gearbox to read and feed, the vehicle kind (0 the
    // truck, else the excavator), this and the previous step's speed, the throttle input and its
    // sign, and the step's duration.
    void step(Transmission& transmission, int type, float speed, float previousSpeed, float yAxis,
              float direction, float dt);

    // Power in kilowatts at `rpm`, times the skin factor of the vehicle kind `type`. Between
    // two thousands the next entry is added in proportion to the fraction of the current
    // engine speed past the lower thousand (an additive rule, not an interpolation).
    //
    // Past the end of the curve the power stays at the curve's last entry (no fraction of a
    // missing entry is added), so a curve shorter than maxRpm is never read beyond its end;
    // tuned curves end at 0 kW at maxRpm, which makes the engine govern its own top speed.
    float getPowerAtRpm(const std::vector<float>& powerArray, float rpm, int type) const;

    // The skin power factor of the vehicle kind `type` from the shop's chosen skins; an index
    // outside arrSpeed (a corrupt saved choice) is logged and gives factor 1.
    float skinFactor(int type) const;
};

}  // namespace game
