/*
 * Translates button presses and releases into values in the current vehicle's input record, which
 * keep their value until another write. The vehicle reference follows the switch event while this
 * component is enabled, and each handler resolves it anew through car().
 */
#include "game/vehicle/GameController.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/core/EventManager.h"
#include "game/vehicle/CarController.h"

namespace game {

void GameController::onEnable() {
    EventManager::SwitchVehicleControlsEvent.add(*this, &GameController::SetVehicleControls);
}

void GameController::onDisable() {
    EventManager::SwitchVehicleControlsEvent.remove(*this, &GameController::SetVehicleControls);
}

void GameController::SetVehicleControls(sw::GameObject* vehicle) {
    // A null vehicle, or one without a CarController, empties the reference, and the handlers then
    // do nothing.
    carControls = vehicle ? vehicle->getComponent<CarController>() : nullptr;
}

CarController* GameController::car() const {
    return carControls.live();
}

void GameController::RacePressed() {
    if (CarController* c = car())
        c->inputs.yAxis = 1.0f;
}

void GameController::RaceRelease() {
    // Both pedals share yAxis, so releasing either one zeroes the throttle even if the other is
    // still down.
    if (CarController* c = car())
        c->inputs.yAxis = 0.0f;
}

void GameController::ReversePressed() {
    if (CarController* c = car())
        c->inputs.yAxis = -1.0f;
}

void GameController::ReverseRelease() {
    if (CarController* c = car())
        c->inputs.yAxis = 0.0f;
}

void GameController::BreakPressed() {
    if (CarController* c = car())
        c->inputs.BreakPress = true;
}

void GameController::BreakReleased() {
    if (CarController* c = car())
        c->inputs.BreakPress = false;
}

void GameController::LeftTurn() {
    steer(-1.0f);
}

void GameController::RightTurn() {
    steer(1.0f);
}

void GameController::Turnreleased() {
    steer(0.0f);
}

void GameController::steer(float x) {
    CarController* c = car();
    if (!c)
        return;
    // Both fields are needed: on a desktop Inputs::Main overwrites xAxis, taking buttonSteer while
    // the horizontal axis rests at 0, whereas on Android it reads xAxis as written here.
    c->inputs.xAxis = x;
    c->inputs.buttonSteer = x;
}

void GameController::Restart() {
    sw::Engine::instance().scenes().loadScene(gameObject().scene().buildIndex());
}

}  // namespace game
