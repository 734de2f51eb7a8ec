/*
 * Keeps a handler on MiniMapTargetEvent while enabled; the handler ignores its target, so the
 * event changes nothing here.
 */
#include "game/levels/MapManager.h"

#include "game/core/EventManager.h"

namespace game {

void MapManager::onEnable() {
    EventManager::MiniMapTargetEvent.add(*this, &MapManager::SetTarget);
}

void MapManager::onDisable() {
    EventManager::MiniMapTargetEvent.remove(*this, &MapManager::SetTarget);
}

void MapManager::SetTarget(sw::GameObject* /*target*/) {}

}  // namespace game
