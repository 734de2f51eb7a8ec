#pragma once
// The event hub: class-wide events through which the game's components talk without holding
// references to one another. Listeners add their handlers in onEnable and remove them in
// onDisable; raising calls the handlers synchronously in the order they were added. The events
// outlive scene loads; handlers leave with their components.
//
//   EventManager::VehicleChangeEvent.add(*this, &VehicleManager::ChangeVehicle);
//   EventManager::VehicleChangeEvent.raise(1);

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/core/Enumerations.h"

namespace game {

class EventManager : public sw::Component {
public:
    // The excavator emptied one bucket of sand into the truck's bed.
    static inline sw::Event<> fillUpDumperSandEvent{"fillUpDumperSandEvent"};
    // Make vehicle `index` active (0 the dump truck, 1 the excavator).
    static inline sw::Event<int> VehicleChangeEvent{"VehicleChangeEvent"};
    // true: enter work mode (driving controls hidden, vehicle frozen); false: drive again.
    static inline sw::Event<bool> SwitchToolControlsEvent{"SwitchToolControlsEvent"};
    // Show the work-tool panel of vehicle `index`.
    static inline sw::Event<int> ToolSelectEvent{"ToolSelectEvent"};
    // Show or hide the manual gearbox controls.
    static inline sw::Event<eVehicleTransmitionType> VehicleTransmitionTypeEvent{
        "VehicleTransmitionTypeEvent"};
    // Show or hide the engine start button.
    static inline sw::Event<bool> StartEngineEvent{"StartEngineEvent"};
    // A vehicle has just become active (camera, driving buttons and start pose follow it).
    static inline sw::Event<sw::GameObject*> SwitchVehicleControlsEvent{
        "SwitchVehicleControlsEvent"};
    // The player chose a steering mode.
    static inline sw::Event<eSteerControlType> SwitchSteerControlEvent{"SwitchSteerControlEvent"};
    static inline sw::Event<bool> ManualGearChangeEvent{"ManualGearChangeEvent"};
    static inline sw::Event<eSpeedoMeterUnitType> SpeedoMeterEvent{"SpeedoMeterEvent"};
    // The minimap follows the newly active vehicle.
    static inline sw::Event<sw::GameObject*> MiniMapTargetEvent{"MiniMapTargetEvent"};
    static inline sw::Event<eModeState> SetModeStateEvent{"SetModeStateEvent"};
    // Switch the camera to view `index`.
    static inline sw::Event<int> CameraSettingEvent{"CameraSettingEvent"};
    // Paused (true) or resumed (false).
    static inline sw::Event<bool> GamePauseEvent{"GamePauseEvent"};
    // The level's mission is accomplished / lost / out of time.
    static inline sw::Event<> GameCompleteEvent{"GameCompleteEvent"};
    static inline sw::Event<> GameFailEvent{"GameFailEvent"};
    static inline sw::Event<> GameTimeUpEvent{"GameTimeUpEvent"};
    // The rate-us prompt is due / accepted / postponed.
    static inline sw::Event<> RateUSEvent{"RateUSEvent"};
    static inline sw::Event<> RateUSLikeitEvent{"RateUSLikeitEvent"};
    static inline sw::Event<> RateUSNotNowEvent{"RateUSNotNowEvent"};
    // Show (true, with the objective text) or close the objective dialog.
    static inline sw::Event<bool, const std::string&> ObjectiveDialogeEvent{
        "ObjectiveDialogeEvent"};
    // Show or close the how-to-play dialog.
    static inline sw::Event<bool> HowToplayDialogeEvent{"HowToplayDialogeEvent"};
    // Play the button click sound.
    static inline sw::Event<> ClickSoundEvent{"ClickSoundEvent"};
    // Show or hide, and fill, the parking progress bar.
    static inline sw::Event<bool> ParkingBarActiveEvent{"ParkingBarActiveEvent"};
    static inline sw::Event<float> ParkingBarProgressEvent{"ParkingBarProgressEvent"};
    static inline sw::Event<bool> CheckPointsCompleteStatusEvent{"CheckPointsCompleteStatusEvent"};
    static inline sw::Event<> SetDumperPositionEvent{"SetDumperPositionEvent"};
    // Switch the truck's upper bed collider on or off.
    static inline sw::Event<bool> DumperUpperColliderEvent{"DumperUpperColliderEvent"};
    // Show the truck's sand load at full size.
    static inline sw::Event<> DumperSandScaleEvent{"DumperSandScaleEvent"};
    // Show or hide the stones in the truck's bed.
    static inline sw::Event<bool> DumperStonesEvent{"DumperStonesEvent"};
    // Show or close the work-tool help screen.
    static inline sw::Event<bool> ShowHelpScreenEvent{"ShowHelpScreenEvent"};

    // One event's name and the number of handlers on it.
    struct HandlerCount {
        std::string_view event;  // the event's name
        size_t handlers;         // handlers currently on its list
    };
    // Every event in declaration order with its handler count (state dumps, leak checks).
    static std::vector<HandlerCount> handlerCounts();
};

}  // namespace game
