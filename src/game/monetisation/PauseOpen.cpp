/*
 * Relays enabling to PauesEvent; disabling the component raises nothing from here.
 */
#include "game/monetisation/PauseOpen.h"

#include "game/monetisation/AdEvent.h"

namespace game {

void PauseOpen::onEnable() {
    AdEvent::PauesEvent.raise();
}

}  // namespace game
