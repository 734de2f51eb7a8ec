/*
 * Polls the driving keys every frame and writes throttle and brake to the current vehicle only
 * when the key state changes. The fields are shared with the on-screen pedals, so writing every
 * frame would let an idle keyboard cancel a held pedal.
 */
#include "game/vehicle/KeyboardDriving.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "game/vehicle/CarController.h"

namespace game {

void KeyboardDriving::onEnable() {
    EventManager::SwitchVehicleControlsEvent.add(*this, &KeyboardDriving::SetVehicleControls);
}

void KeyboardDriving::onDisable() {
    EventManager::SwitchVehicleControlsEvent.remove(*this, &KeyboardDriving::SetVehicleControls);
}

void KeyboardDriving::SetVehicleControls(sw::GameObject* vehicle) {
    carControls = vehicle ? vehicle->getComponent<CarController>() : nullptr;
}

void KeyboardDriving::update() {
    using sw::Input;
    // Opposite keys cancel: W and S together give 1 - 1 = 0.
    float throttle = 0.0f;
    if (Input::getKey("W") || Input::getKey("Up"))
        throttle += 1.0f;
    if (Input::getKey("S") || Input::getKey("Down"))
        throttle -= 1.0f;
    bool brake = Input::getKey("Space");
    if (throttle == lastThrottle_ && brake == lastBrake_)
        return;

    CarController* car = carControls.live();
    if (!car) {
        // Before any activation event (or in a scene without a vehicle manager) drive the
        // vehicle tagged as the active one.
        if (sw::GameObject* active = gameObject().scene().findWithTag("Vehicle"))
            carControls = car = active->getComponent<CarController>();
    }
    // Returns before the last state is stored, so a key held while no vehicle exists is tried
    // again next frame.
    if (!car)
        return;
    // Each field is compared separately, so pressing Space leaves a throttle set by a pedal
    // untouched.
    if (throttle != lastThrottle_)
        car->inputs.yAxis = throttle;
    if (brake != lastBrake_)
        car->inputs.BreakPress = brake;
    lastThrottle_ = throttle;
    lastBrake_ = brake;
}

}  // namespace game
