#include "game/levels/ExcavatorTasks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"

namespace game {

void ExcavatorTasks::onTriggerEnter(sw::Collider& other) {
    sw::GameObject& zone = other.gameObject();
    // Several of the machine's colliders enter a zone in the same step; the first one hides
    // it, and a hidden zone is no longer there to enter.
    if (!zone.activeInHierarchy())
        return;
    if (zone.compareTag("parking")) {
        sw::Log::info("parked in : ", zone.name());
        zone.setActive(false);
        EventManager::GameCompleteEvent.raise();
    } else if (zone.compareTag("water")) {
        zone.setTag("Untagged");
        EventManager::GameFailEvent.raise();
    }
}

}  // namespace game
