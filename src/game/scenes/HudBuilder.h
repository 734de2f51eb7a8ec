#pragma once
// Builds the gameplay HUD on the scene's canvas, after the driving controls:
//
//   HUD                     UIManager (shows and hides everything below) and
//                           Generic_UI_Controllers (the buttons' handlers)
//   VehicleToolControls     work mode's group, hidden while driving
//     DumperTool            tool panel of vehicle 0, filled by the dump bed's builder
//     ExcavatorTool         tool panel of vehicle 1, filled by the excavator arm's builder
//   SwitchButton            driving <-> work mode (key Q)
//   helpScreen              help overlay shown the first time the tool controls appear
//     Close                 closes it
//
// `vehicleControls` is the driving control group (DrivingControls::build).

#include "engine/core/Scene.h"

namespace game {

class UIManager;

class HudBuilder {
public:
    static UIManager& build(sw::Scene& scene, sw::GameObject& canvas,
                            sw::GameObject& vehicleControls);
};

}  // namespace game
