/*
 * Activates a child vehicle by index and announces it, and constrains that vehicle's body when
 * tool controls switch. Both methods run as event handlers, attached while the component is
 * enabled. They share currentVehicle: ChangeVehicle sets it, and FreezeVehicle does nothing before
 * that.
 */
#include "game/vehicle/VehicleManager.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/vehicle/CarController.h"

namespace game {

void VehicleManager::onEnable() {
    EventManager::VehicleChangeEvent.add(*this, &VehicleManager::ChangeVehicle);
    EventManager::SwitchToolControlsEvent.add(*this, &VehicleManager::FreezeVehicle);
}

void VehicleManager::onDisable() {
    EventManager::VehicleChangeEvent.remove(*this, &VehicleManager::ChangeVehicle);
    EventManager::SwitchToolControlsEvent.remove(*this, &VehicleManager::FreezeVehicle);
}

void VehicleManager::ChangeVehicle(int index) {
    if (index < 0 || index >= transform().childCount()) {
        sw::Log::error("VehicleManager: no vehicle number ", index);
        return;
    }
    sw::GameObject* vehicle = gameObject().child(index);
    currentVehicle = vehicle;
    // The vehicle is active, tagged and unconstrained before the first event is raised, so no
    // listener is handed a half-prepared one.
    vehicle->setActive(true);
    vehicle->setTag("Vehicle");
    if (auto* rb = vehicle->getComponent<sw::RigidBody>())
        rb->setConstraints(sw::RigidbodyConstraints::None);
    EventManager::SwitchVehicleControlsEvent.raise(vehicle);
    EventManager::ToolSelectEvent.raise(index);
    EventManager::MiniMapTargetEvent.raise(vehicle);
}

void VehicleManager::FreezeVehicle(bool temp) {
    sw::GameObject* vehicle = currentVehicle.get();
    if (!vehicle)
        return;
    if (auto* car = vehicle->getComponent<CarController>())
        car->inputs.workMode = temp;
    auto* rb = vehicle->getComponent<sw::RigidBody>();
    if (!rb)
        return;
    // False releases the body completely. Level 7 locks only movement along Z, so the body can
    // still turn and move along X and Y.
    if (!temp)
        rb->setConstraints(sw::RigidbodyConstraints::None);
    else if (SaveKeys::levelno.read() == 7)
        rb->setConstraints(sw::RigidbodyConstraints::FreezePositionZ);
    else
        rb->setConstraints(sw::RigidbodyConstraints::FreezeAll);
}

}  // namespace game
