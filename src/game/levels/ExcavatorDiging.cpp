#include "game/levels/ExcavatorDiging.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/core/EventManager.h"
#include "game/levels/LevelManager.h"
#include "game/tools/ExcavatorToolsWorking.h"

namespace game {

namespace {
bool shown(const sw::Ref<sw::GameObject>& g) {
    const sw::GameObject* o = g.get();
    return o && o->activeSelf();
}
void show(const sw::Ref<sw::GameObject>& g, bool on) {
    if (sw::GameObject* o = g.get())
        o->setActive(on);
}
}  // namespace

void ExcavatorDiging::awake() {
    defineOperation("StopParticles", [this] { StopParticles(); });
    defineOperation("LevelComplete", [this] { LevelComplete(); });
}

void ExcavatorDiging::start() {
    sw::Transform& t = transform();
    if (t.childCount() >= 3) {
        particles = &t.getChild(0)->gameObject();
        toolColliders = &t.getChild(1)->gameObject();
        sand = &t.getChild(2)->gameObject();
    }
    fillingSand = false;
}

void ExcavatorDiging::update() {
    probe();
    if (!ExcavatorToolsWorking::isShovelUp && shown(sand)) {
        // A loaded bucket tipped: the sand pours out and is gone 2 s later.
        show(particles, true);
        invoke("StopParticles", kPourSeconds);
    }
}

void ExcavatorDiging::probe() {
    // Straight up from the bucket. The machine's own colliders and trigger volumes are not
    // ground: the first solid thing above decides.
    bool inGround = false;
    auto& physics = gameObject().scene().system<sw::PhysicsWorld>();
    const sw::RigidBody* own = gameObject().getComponentInParent<sw::RigidBody>();
    for (const sw::RaycastHit& h :
         physics.raycastAll(transform().position(), sw::Vector3::up(), sw::kInfinity,
                            sw::kDefaultRaycastLayers, sw::QueryTriggerInteraction::Ignore)) {
        if (own && h.rigidbody == own)
            continue;
        hit = h;
        inGround = h.gameObject && h.gameObject->compareTag("terrain");
        break;
    }
    if (inGround) {
        hitPoint = hit.point;
        isdigg = isGrounded = true;
        if (ExcavatorToolsWorking::isShovelUp)
            show(sand, true);  // scooped a load
    } else {
        isdigg = isGrounded = false;
    }
}

void ExcavatorDiging::onTriggerStay(sw::Collider& other) {
    if (!other.gameObject().compareTag("dumpertrigger") || !shown(sand) ||
        ExcavatorToolsWorking::isShovelUp || fillingSand)
        return;
    // A full bucket tipped over the truck's bed: one task, until this load has poured.
    fillingSand = true;
    LevelManager::excavatorTasks += 1;
    EventManager::fillUpDumperSandEvent.raise();
    if (LevelManager::dumperTasks + LevelManager::excavatorTasks >= LevelManager::totalTasks)
        invoke("LevelComplete", kCompleteSeconds);
}

void ExcavatorDiging::onTriggerEnter(sw::Collider& other) {
    if (other.gameObject().compareTag("terrain"))
        setToolTriggers(true);
}

void ExcavatorDiging::onTriggerExit(sw::Collider& other) {
    if (other.gameObject().compareTag("terrain"))
        setToolTriggers(false);
}

void ExcavatorDiging::setToolTriggers(bool trigger) {
    sw::GameObject* tools = toolColliders.get();
    if (!tools)
        return;
    for (sw::Transform* child : tools->transform().children())
        for (auto* box : child->gameObject().getComponents<sw::BoxCollider>())
            if (box->isTrigger() != trigger)
                box->setIsTrigger(trigger);
}

void ExcavatorDiging::StopParticles() {
    show(sand, false);
    show(particles, false);
    fillingSand = false;
}

void ExcavatorDiging::LevelComplete() {
    EventManager::GameCompleteEvent.raise();
}

}  // namespace game
