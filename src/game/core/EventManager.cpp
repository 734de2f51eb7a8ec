/*
 * Reports how many handlers are on each event at the moment of the call, by walking a hand-written
 * list of the events.
 */
#include "game/core/EventManager.h"

namespace game {

std::vector<EventManager::HandlerCount> EventManager::handlerCounts() {
    std::vector<HandlerCount> out;
    // Generic because the events have different argument types, and so different classes.
    auto add = [&out](const auto& event) {
        out.push_back(HandlerCount{event.name(), event.handlerCount()});
    };
    // The order follows the declarations in the class. An event added there needs its own line
    // here, or its handlers will be absent from state dumps and leak checks.
    add(fillUpDumperSandEvent);
    add(VehicleChangeEvent);
    add(SwitchToolControlsEvent);
    add(ToolSelectEvent);
    add(VehicleTransmitionTypeEvent);
    add(StartEngineEvent);
    add(SwitchVehicleControlsEvent);
    add(SwitchSteerControlEvent);
    add(ManualGearChangeEvent);
    add(SpeedoMeterEvent);
    add(MiniMapTargetEvent);
    add(SetModeStateEvent);
    add(CameraSettingEvent);
    add(GamePauseEvent);
    add(GameCompleteEvent);
    add(GameFailEvent);
    add(GameTimeUpEvent);
    add(RateUSEvent);
    add(RateUSLikeitEvent);
    add(RateUSNotNowEvent);
    add(ObjectiveDialogeEvent);
    add(HowToplayDialogeEvent);
    add(ClickSoundEvent);
    add(ParkingBarActiveEvent);
    add(ParkingBarProgressEvent);
    add(CheckPointsCompleteStatusEvent);
    add(SetDumperPositionEvent);
    add(DumperUpperColliderEvent);
    add(DumperSandScaleEvent);
    add(DumperStonesEvent);
    add(ShowHelpScreenEvent);
    return out;
}

}  // namespace game
