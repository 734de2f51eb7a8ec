/*
 * Both handlers raise the click event before looking for a car, so it goes out even when there is
 * nothing to shift; the car is looked up afresh on each press.
 */
#include "game/hud/GearLever.h"

#include "game/core/EventManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/GameController.h"

namespace game {

namespace {

// Null when there is no controller or it has no car.
CarController* activeCar(const sw::Ref<GameController>& controls) {
    GameController* gc = controls.get();
    return gc ? gc->carControls.get() : nullptr;
}

}  // namespace

void GearLever::ShiftUp() {
    EventManager::ClickSoundEvent.raise();
    if (CarController* car = activeCar(controls))
        car->transmission.ShiftUp();
}

void GearLever::ShiftDown() {
    EventManager::ClickSoundEvent.raise();
    if (CarController* car = activeCar(controls))
        car->transmission.ShiftDown();
}

}  // namespace game
