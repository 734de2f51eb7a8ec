#pragma once
// The driving buttons' handlers. Each handler writes one field of the active vehicle's input
// record; the vehicle turns that into wheel torques in its next physics step. The active
// vehicle is the one announced last by SwitchVehicleControlsEvent.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class CarController;

class GameController : public sw::Component {
public:
    // The active vehicle's controller; empty until the first vehicle is activated, and then
    // every handler does nothing.
    sw::Ref<CarController> carControls;

    void onEnable() override;
    void onDisable() override;

    // Follows a newly activated vehicle.
    void SetVehicleControls(sw::GameObject* vehicle);

    void RacePressed();
    void RaceRelease();
    void ReversePressed();
    void ReverseRelease();
    void BreakPressed();
    void BreakReleased();
    void LeftTurn();
    void RightTurn();
    void Turnreleased();

    // Reloads the active scene (a full restart of the level).
    void Restart();

private:
    CarController* car() const;
    void steer(float x);
};

}  // namespace game
