/*
 * Stores the event's vehicle as the look target; the turning itself happens in LookAtBehaviour's
 * update. While disabled, the last target stays.
 */
#include "game/hud/SiteCameraAim.h"

#include "game/core/EventManager.h"
#include "game/hud/LookAtBehaviour.h"

namespace game {

void SiteCameraAim::onEnable() {
    EventManager::MiniMapTargetEvent.add(*this, &SiteCameraAim::aim);
}

void SiteCameraAim::onDisable() {
    EventManager::MiniMapTargetEvent.remove(*this, &SiteCameraAim::aim);
}

void SiteCameraAim::aim(sw::GameObject* vehicle) {
    if (look)
        look->Target = vehicle;
}

}  // namespace game
