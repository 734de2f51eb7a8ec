#include "game/levels/ExcavatorDiging.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/core/EventManager.h"
#include "game/core/PhysicsLayers.h"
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
    // The box colliders on the children of toolColliders, found once.
    toolBoxes_.clear();
    if (sw::GameObject* tools = toolColliders.get())
        for (sw::Transform* child : tools->transform().children())
            for (auto* box : child->gameObject().getComponents<sw::BoxCollider>())
                toolBoxes_.emplace_back(box);
    toolTriggers_ = false;
}

void ExcavatorDiging::update() {
    const bool inGround = probe();
    if (!ExcavatorToolsWorking::isShovelUp && shown(sand)) {
        // A loaded bucket tipped: the sand pours out and is gone 2 s after the tip began. One
        // pour is scheduled once: more calls queued on every frame of the tip would go on
        // firing for 2 s after it and empty the next load scooped in that time.
        show(particles, true);
        if (!isInvoking("StopParticles"))
            invoke("StopParticles", kPourSeconds);
    }
    // The bucket passes into the ground instead of resting on it: its colliders are triggers
    // while it crosses the surface or is under it.
    setToolTriggers(terrainContact_ || inGround);
}

bool ExcavatorDiging::probe() {
    // Straight up from the bucket. The machine's own colliders and trigger volumes are not
    // ground, nor are loose stones (one lying on the ground over the buried bucket, or riding
    // in it) and the bucket's stone catcher: the first solid thing above decides.
    bool inGround = false;
    auto& physics = gameObject().scene().system<sw::PhysicsWorld>();
    const sw::RigidBody* own = gameObject().getComponentInParent<sw::RigidBody>();
    constexpr int kProbeLayers =
        sw::kDefaultRaycastLayers & ~(1 << kStoneLayer) & ~(1 << kBucketCatchLayer);
    // Only the nearest hit past the machine's own body: the ray stops at it instead of
    // collecting everything up to the sky.
    sw::RaycastHit h;
    if (physics.rayNearest(transform().position(), sw::Vector3::up(), sw::kInfinity, kProbeLayers,
                           sw::QueryTriggerInteraction::Ignore, own, h)) {
        hit = h;
        inGround = h.gameObject && h.gameObject->compareTag("terrain");
    }
    if (inGround) {
        hitPoint = hit.point;
        isdigg = isGrounded = true;
        if (ExcavatorToolsWorking::isShovelUp)
            show(sand, true);  // scooped a load
    } else {
        isdigg = isGrounded = false;
    }
    return inGround;
}

void ExcavatorDiging::onTriggerStay(sw::Collider& other) {
    if (!other.gameObject().compareTag("dumpertrigger") || !shown(sand) ||
        ExcavatorToolsWorking::isShovelUp || fillingSand)
        return;
    // A full bucket tipped over the truck's bed: one task, until this load has poured. Only a
    // level that asks for buckets of sand counts it: elsewhere (level 7 asks for stones, free
    // mode for nothing) the sand lands in the bed as a load and completes nothing.
    fillingSand = true;
    const bool counts = LevelManager::excavatorTotalTasks > 0;
    if (counts)
        LevelManager::excavatorTasks += 1;
    EventManager::fillUpDumperSandEvent.raise();
    if (counts &&
        LevelManager::dumperTasks + LevelManager::excavatorTasks >= LevelManager::totalTasks)
        invoke("LevelComplete", kCompleteSeconds);
}

void ExcavatorDiging::onTriggerEnter(sw::Collider& other) {
    if (other.gameObject().compareTag("terrain")) {
        terrainContact_ = true;
        setToolTriggers(true);
    }
}

void ExcavatorDiging::onTriggerExit(sw::Collider& other) {
    // The terrain is a surface: the bucket's volume leaves it both when it comes back out and
    // when it sinks wholly under it; the probe tells the two apart in update().
    if (other.gameObject().compareTag("terrain"))
        terrainContact_ = false;
}

void ExcavatorDiging::setToolTriggers(bool trigger) {
    if (trigger == toolTriggers_)
        return;
    toolTriggers_ = trigger;
    for (const sw::Ref<sw::BoxCollider>& ref : toolBoxes_)
        if (sw::BoxCollider* box = ref.get())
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
