#pragma once
// Drives the active vehicle from the keyboard: W or Up throttle, S or Down reverse, Space
// brake. Steering needs nothing here: on a desktop the vehicle's input step reads the
// "Horizontal" axis (arrows, A/D) itself. Values are written only when the keys change, so
// on-screen pedals that write the same record keep working beside it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class CarController;

class KeyboardDriving : public sw::Component {
public:
    // The vehicle the keys drive; follows every newly activated vehicle.
    sw::Ref<CarController> carControls;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void SetVehicleControls(sw::GameObject* vehicle);

private:
    float lastThrottle_ = 0.0f;
    bool lastBrake_ = false;
};

}  // namespace game
