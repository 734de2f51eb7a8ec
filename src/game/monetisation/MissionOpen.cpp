/*
 * Relays enabling to MissionEvent with no once-only guard, so reopening raises it again.
 */
#include "game/monetisation/MissionOpen.h"

#include "game/monetisation/AdEvent.h"

namespace game {

void MissionOpen::onEnable() {
    AdEvent::MissionEvent.raise();
}

}  // namespace game
