/*
 * Keeps no state, so every re-enable raises the shared event again.
 */
#include "game/monetisation/MainMenuOpen.h"

#include "game/monetisation/AdEvent.h"

namespace game {

void MainMenuOpen::onEnable() {
    AdEvent::MainMenuOpenEvent.raise();
}

}  // namespace game
