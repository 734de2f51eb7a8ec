/*
 * Raises the same event as GameComplateOpen, so AdEvent cannot tell failure from success by it.
 */
#include "game/monetisation/GameFailOpen.h"

#include "game/monetisation/AdEvent.h"
#include "game/monetisation/AdsManager.h"

namespace game {

void GameFailOpen::onEnable() {
    if (AdsManager::ggType != 1 && AdsManager::ggType != 3)
        return;
    AdEvent::GameEndEvent.raise();
}

}  // namespace game
