/*
 * Signals the menu's disabling through the same event MainMenuOpen raises on enabling.
 */
#include "game/monetisation/MainMenuDisEnable.h"

#include "game/monetisation/AdEvent.h"

namespace game {

void MainMenuDisEnable::onDisable() {
    AdEvent::MainMenuOpenEvent.raise();
}

}  // namespace game
