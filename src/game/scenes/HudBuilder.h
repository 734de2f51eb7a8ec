#pragma once
// Builds the gameplay HUD on the scene's canvas, after the driving controls (whose group is
// `vehicleControls`, DrivingControls::build) and before the level end, so the HUD hears a level
// completion first:
//
//   UIManager                 shows and hides everything below
//   Generic_UI_Controllers    the buttons' handlers
//   Dashboard                 GUIController: dial, speed, gear, ABS / AWD, the axle buttons
//   PauseButton               pauses (Esc too)
//   MoneyPanel/MoneyText      the balance (kept current by the advert manager)
//   AddMoney                  coin button (free-coins video)
//   AddCoins                  countdown coin button: Label, Button
//   AddCoinsUnLimited         unlimited-coins video
//   AddTime                   extra-time video, under the level clock
//   ParkingBar/Fill           parking progress bar
//   VehicleToolControls       work mode's group: DumperTool (vehicle 0), ExcavatorTool (1)
//   SwitchButton              driving <-> work mode (key T)
//   ObjectiveDialoge          Text, OK
//   HowToPlayDialoge          Wheel, Buttons, Tilt (the steering choice)
//   helpScreen                Close
//   PauseDialoge              Resume, Restart, MainMenu
//   GameCompleteDialoge       Caption, Money, Double, Replay, MainMenu, Next,
//                             popManeyPanel (Watch, Cancel)
//   GameFailDialoge           Restart, MainMenu
//   TimeUpDialoge             Restart, MainMenu
//   RateUsDialoge             Rate, Later
//
// Also adds the scene's SoundManager (background music and click) as a root object.

#include "engine/core/Scene.h"

namespace game {

class UIManager;

class HudBuilder {
public:
    static UIManager& build(sw::Scene& scene, sw::GameObject& canvas,
                            sw::GameObject& vehicleControls);
};

}  // namespace game
