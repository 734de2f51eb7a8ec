#include "game/levels/MiniMapManager.h"

#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/hud/MiniMap.h"

namespace game {

sw::GameObject* MiniMapManager::markerOf(sw::GameObject& vehicle) {
    sw::GameObject* point = vehicle.child("VMapPoint");
    if (!point || point->transform().childCount() == 0)
        return nullptr;
    return point->child(0);
}

void MiniMapManager::onEnable() {
    EventManager::MiniMapTargetEvent.add(*this, &MiniMapManager::setTarget);
}

void MiniMapManager::onDisable() {
    EventManager::MiniMapTargetEvent.remove(*this, &MiniMapManager::setTarget);
}

void MiniMapManager::setTarget(sw::GameObject* vehicle) {
    if (!vehicle)
        return;
    // One "you are here" marker: the vehicle left behind keeps only its plain map dot.
    sw::GameObject* marker = markerOf(*vehicle);
    if (sw::GameObject* old = shownMarker_.live(); old && old != marker)
        old->setActive(false);
    if (marker) {
        marker->setActive(true);
        shownMarker_ = marker;
    } else {
        // Still followed: a map without the marker beats a map looking at the wrong machine.
        sw::Log::warning("MiniMapManager: ", vehicle->name(),
                         " has no VMapPoint marker; the minimap follows it without one");
        shownMarker_ = nullptr;
    }
    if (target)
        target->setTarget(vehicle);
}

}  // namespace game
