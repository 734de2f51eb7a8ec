#include "game/levels/ExcavatorTasks.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/EventManager.h"

namespace game {

bool ExcavatorTasks::bodyOver(const sw::Collider& volume) const {
    const auto* box = dynamic_cast<const sw::BoxCollider*>(&volume);
    if (!box)
        return true;  // no extent to compare with: the contact decides
    const sw::Transform& t = volume.transform();
    sw::Vector3 local = t.inverseTransformPoint(transform().position()) - box->center();
    sw::Vector3 half = box->size() * 0.5f;
    sw::Vector3 scale = t.lossyScale();
    return std::fabs(local.x) * scale.x <= half.x * scale.x + kFootprint &&
           std::fabs(local.z) * scale.z <= half.z * scale.z + kFootprint;
}

void ExcavatorTasks::check(sw::Collider& other) {
    sw::GameObject& zone = other.gameObject();
    // Several of the machine's colliders touch a zone in the same step; the first one hides
    // it, and a hidden zone is no longer there to enter.
    if (!zone.activeInHierarchy())
        return;
    const bool parking = zone.compareTag("parking"), water = zone.compareTag("water");
    if ((!parking && !water) || !bodyOver(other))
        return;
    if (parking) {
        sw::Log::info("parked in : ", zone.name());
        zone.setActive(false);
        EventManager::GameCompleteEvent.raise();
    } else {
        zone.setTag("Untagged");
        EventManager::GameFailEvent.raise();
    }
}

}  // namespace game
