/*
 * Counts one parking task when a slow enough vehicle has its origin over a parking zone on a
 * parking level. The trigger callback runs through the cheap checks first, then adds to the task
 * counters shared through LevelManager and raises the completion event once the total is reached.
 */
#include "game/vehicle/ParkingStandIn.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/levels/LevelManager.h"

namespace game {

bool ParkingStandIn::insideZone(const sw::Component& zone, sw::Vector3 point) {
    const auto* box = dynamic_cast<const sw::BoxCollider*>(&zone);
    if (!box)
        return false;
    // Working in the zone's local space makes the test hold for rotated zones; height is ignored.
    // With a size.x of 4, a local x of 1.9 is inside and 2.1 is not.
    sw::Vector3 local = zone.transform().inverseTransformPoint(point) - box->center();
    return std::fabs(local.x) <= box->size().x * 0.5f && std::fabs(local.z) <= box->size().z * 0.5f;
}

void ParkingStandIn::onTriggerStay(sw::Collider& other) {
    if (done || !other.gameObject().compareTag("parking") || !gameObject().compareTag("Vehicle"))
        return;
    if (!isParkingLevel(SaveKeys::levelno.read()))
        return;
    auto* body = getComponent<sw::RigidBody>();
    if (!body || body->velocity().magnitude() > maxSpeed)
        return;
    if (!insideZone(other, transform().position()))
        return;
    // The callback repeats while the vehicle stays in the zone, so this flag keeps the task from
    // being counted again.
    done = true;
    sw::Log::info("parked in : ", other.gameObject().name());
    LevelManager::dumperTasks += 1;
    if (LevelManager::dumperTasks + LevelManager::excavatorTasks >= LevelManager::totalTasks)
        EventManager::GameCompleteEvent.raise();
}

}  // namespace game
