/*
 * Reports a finished level on each enable, and stays silent unless ggType is 1 or 3.
 */
#include "game/monetisation/GameComplateOpen.h"

#include "game/monetisation/AdEvent.h"
#include "game/monetisation/AdsManager.h"

namespace game {

void GameComplateOpen::onEnable() {
    if (AdsManager::ggType != 1 && AdsManager::ggType != 3)
        return;
    AdEvent::GameEndEvent.raise();
}

}  // namespace game
