#include "game/levels/DumperTruckTasks.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/levels/LevelManager.h"

namespace game {

namespace {

bool missionDone() {
    return LevelManager::dumperTasks + LevelManager::excavatorTasks >= LevelManager::totalTasks;
}

}  // namespace

void DumperTruckTasks::onEnable() {
    EventManager::fillUpDumperSandEvent.add(*this, &DumperTruckTasks::DumperSandFilling);
    EventManager::DumperUpperColliderEvent.add(*this, &DumperTruckTasks::DumperUpperCollider);
    EventManager::DumperSandScaleEvent.add(*this, &DumperTruckTasks::DumperSandScale);
    EventManager::DumperStonesEvent.add(*this, &DumperTruckTasks::DumperStones);
}

void DumperTruckTasks::onDisable() {
    EventManager::fillUpDumperSandEvent.remove(*this, &DumperTruckTasks::DumperSandFilling);
    EventManager::DumperUpperColliderEvent.remove(*this, &DumperTruckTasks::DumperUpperCollider);
    EventManager::DumperSandScaleEvent.remove(*this, &DumperTruckTasks::DumperSandScale);
    EventManager::DumperStonesEvent.remove(*this, &DumperTruckTasks::DumperStones);
}

void DumperTruckTasks::update() {
    const bool mute = SaveKeys::music.read() != 0;
    for (auto& ref : musucs)
        if (sw::AudioSource* s = ref.get())
            s->setMute(mute);
}

void DumperTruckTasks::DumperStones(bool active) {
    if (sw::GameObject* s = stones.get())
        s->setActive(active);
}

void DumperTruckTasks::DumperUpperCollider(bool active) {
    if (sw::GameObject* u = UperCollider.get())
        u->setActive(active);
}

void DumperTruckTasks::DumperSandScale() {
    if (sw::GameObject* sand = DumperSand.get()) {
        sand->setActive(true);
        sand->transform().setLocalScale({1, 1, 1});
    }
}

void DumperTruckTasks::DumperSandFilling() {
    startRoutine(SandFilling(0.3f));
}

sw::Routine DumperTruckTasks::SandFilling(float value) {
    co_await sw::WaitForSeconds{0.01f};
    sw::GameObject* sand = DumperSand.get();
    if (sand)
        sand->setActive(true);
    fillingSpeedCounter = 0.01f;
    counter += 0.01f;
    if (sand) {
        sw::Vector3 s = sand->transform().localScale();
        sand->transform().setLocalScale(
            {s.x + fillingSpeedCounter, s.y + fillingSpeedCounter, s.z + fillingSpeedCounter});
    }
    if (counter >= value) {
        counter = 0.0f;
        stopAllRoutines();
        co_return;
    }
    startRoutine(SandFilling(0.3f));
}

bool DumperTruckTasks::overZone(const sw::Collider& zone, sw::Vector3 point) {
    const auto* box = dynamic_cast<const sw::BoxCollider*>(&zone);
    if (!box)
        return false;
    sw::Vector3 local = zone.transform().inverseTransformPoint(point) - box->center();
    return std::fabs(local.x) <= box->size().x * 0.5f && std::fabs(local.z) <= box->size().z * 0.5f;
}

bool DumperTruckTasks::inZone(const sw::Collider& zone) const {
    sw::Vector3 centre = transform().position();
    sw::Vector3 ahead = transform().forward() * parkingReach;
    return overZone(zone, centre + ahead) && overZone(zone, centre - ahead);
}

void DumperTruckTasks::Park(sw::GameObject& zone) {
    // Each zone counts once: it stops being a zone and disappears.
    zone.setTag("Untagged");
    zone.setActive(false);
    LevelManager::dumperTasks += 1;
    sw::Log::info("parked in : ", zone.name());
    if (!missionDone()) {
        // The pour is still to do here: the truck stays put while the bed is worked.
        if (auto* body = getComponent<sw::RigidBody>()) {
            // Parked means standing: no speed is left over for the dashboard or for later.
            body->setVelocity({});
            body->setAngularVelocity({});
            body->setIsKinematic(true);
        }
        EventManager::SwitchToolControlsEvent.raise(true);
        EventManager::ObjectiveDialogeEvent.raise(true, kPourObjective);
    } else {
        EventManager::GameCompleteEvent.raise();
    }
}

void DumperTruckTasks::onTriggerEnter(sw::Collider& other) {
    sw::GameObject& volume = other.gameObject();
    if (volume.compareTag("water")) {
        volume.setTag("Untagged");
        EventManager::GameFailEvent.raise();
    } else if (volume.compareTag("stone")) {
        // A stone that comes to rest on other stones in the bed never touches the truck
        // itself; entering the bed's own volume counts it all the same.
        CountStone(volume);
    }
}

void DumperTruckTasks::onTriggerStay(sw::Collider& other) {
    // Touching a zone's edge is not being in it: the truck counts once it stands in the zone,
    // checked on every step it overlaps the zone, so even a truck driven through fast counts.
    sw::GameObject& zone = other.gameObject();
    if (zone.compareTag("parking") && inZone(other))
        Park(zone);
}

void DumperTruckTasks::onCollisionEnter(const sw::Collision& collision) {
    sw::GameObject* other = collision.gameObject;
    if (!other)
        return;
    sw::Log::info("collide with : ", other->tag());
    if (other->compareTag("stone"))
        CountStone(*other);
}

void DumperTruckTasks::CountStone(sw::GameObject& stone) {
    stone.setTag("Untagged");  // each stone counts once
    LevelManager::dumperTasks += 1;
    if (missionDone())
        EventManager::GameCompleteEvent.raise();
}

}  // namespace game
