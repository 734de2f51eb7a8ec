/*
 * Start reads the saved level number, picks its row from a fixed table and sets the scene up,
 * mostly by raising events. The counters and the clock are static, so other components share them.
 * GetVehiclePos, hooked to the vehicle switch event, records the vehicles' parent that start and
 * FreezeDumper use to reach the waiting truck. Update then counts the clock down on career levels
 * and raises the fail event when it runs out.
 */
#include "game/levels/LevelManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"

namespace game {
namespace {

// The free-mode task totals can never be reached.
const LevelManager::LevelRow kLevels[] = {
    {"将自卸车停放在施工现场.", 0, 1, 0},
    {"将挖掘机停放在施工现场.", 1, 0, 1},
    {"使用挖掘机挖出沙土，倒入自卸车", 1, 0, 3},
    {"开自卸汽车到指定地点倒沙子.", 0, 2, 0},
    {"在施工现场驾驶自卸车", 0, 1, 0},
    {"使用挖掘机收集材料", 1, 0, 1},
    {"把石头捡起来放进翻斗车里.", 1, 5, 0},
    {"把这些石头倒在地上", 0, 2, 0},
    {"停放自卸车", 0, 1, 0},
    {"停放挖掘机", 1, 0, 1},
};
const LevelManager::LevelRow kFreeMode{"小心驾驶，探索危险的道路！", -1, 1000, 1000};

}  // namespace

const LevelManager::LevelRow& LevelManager::levelRow(int level) {
    // Levels count from 1 and the table from 0, so the career check must come first: level 1 reads
    // row 0, while 0 or 31 would index outside the table.
    return isCareerLevel(level) ? kLevels[level - 1] : kFreeMode;
}

std::string LevelManager::clockText(float secondsLeft) {
    // The fraction is dropped, not rounded: 125.9 seconds become 125, shown as 02:05.
    int s = static_cast<int>(std::trunc(secondsLeft));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

void LevelManager::awake() {
    // The invoke calls in start find these operations by name, so the strings must match there and
    // here.
    defineOperation("FreezeDumper", [this] { FreezeDumper(); });
    defineOperation("DelayInSwitching", [this] { DelayInSwitching(); });
}

void LevelManager::onEnable() {
    EventManager::SwitchVehicleControlsEvent.add(*this, &LevelManager::GetVehiclePos);
}

void LevelManager::onDisable() {
    EventManager::SwitchVehicleControlsEvent.remove(*this, &LevelManager::GetVehiclePos);
}

sw::GameObject* LevelManager::levelObject(int level) const {
    // A level number outside 1..10 (a fresh store reads 0, free mode saves 31) has no level
    // object; without this guard level 0 would address child -1.
    if (!isCareerLevel(level) || level > transform().childCount())
        return nullptr;
    return gameObject().child(level - 1);
}

void LevelManager::start() {
    times = 0.0f;
    // The end of a level leaves the time scale at 0, so a newly started level has to set time
    // running again.
    sw::Time::setTimeScale(1.0f);
    // Being static, the counters outlive the scene; without this reset a new level would begin
    // with the last one's tasks already counted.
    dumperTasks = excavatorTasks = dumperTotalTasks = excavatorTotalTasks = totalTasks = 0;

    const int level = SaveKeys::levelno.read();
    if (sw::GameObject* lo = levelObject(level))
        lo->setActive(true);

    const LevelRow& row = levelRow(level);
    EventManager::ObjectiveDialogeEvent.raise(true, row.objective);
    int vehicle = row.vehicle >= 0 ? row.vehicle : sw::Random::range(0, 2);
    EventManager::VehicleChangeEvent.raise(vehicle);
    dumperTotalTasks = row.dumperTotalTasks;
    excavatorTotalTasks = row.excavatorTotalTasks;

    // Both levels give the player the excavator (vehicle 1) and need the dump truck, child 0 of
    // the vehicles' parent, standing by to be loaded.
    if (level == 3 || level == 7) {
        // A: the waiting truck is frozen once it has settled on its wheels.
        invoke("FreezeDumper", 1.0f);
        // B: the truck waits at the level's "dumperpos".
        sw::GameObject* lo = levelObject(level);
        sw::GameObject* parent = vehicles.get();
        sw::GameObject* pos = lo ? lo->child("dumperpos") : nullptr;
        if (parent && pos && parent->transform().childCount() > 0) {
            sw::Transform& truck = parent->transform().getChild(0)->gameObject().transform();
            truck.setPosition(pos->transform().position());
            truck.setRotation(pos->transform().rotation());
        } else {
            sw::Log::error("LevelManager: level ", level,
                           " needs the vehicles and a \"dumperpos\" child");
        }
        EventManager::DumperUpperColliderEvent.raise(true);
        if (level == 3)
            invoke("DelayInSwitching", 1.0f);
    } else if (level == 4) {
        EventManager::DumperSandScaleEvent.raise();
    } else if (level == 8) {
        EventManager::DumperStonesEvent.raise(true);
    } else if (!isCareerLevel(level)) {
        // Free mode has no time limit, so the panel around the clock text is hidden; update
        // returns before it would write to that text.
        if (sw::Text* t = timeText.get())
            if (sw::Transform* panel = t->transform().parent())
                panel->gameObject().setActive(false);
    }

    totalTasks = dumperTotalTasks + excavatorTotalTasks;
    // In free mode times stays at 0 here and then runs negative, which does no harm because update
    // leaves before testing it.
    if (isCareerLevel(level))
        times = static_cast<float>(levelTimes[level - 1]);
}

void LevelManager::update() {
    times -= sw::Time::deltaTime();
    const int level = SaveKeys::levelno.read();
    if (!isCareerLevel(level))
        return;
    if (times < 0.0f) {
        // Times stays negative, so this is raised again on each later update of a career level;
        // isdone in Game_EndStatus_Manager makes the repeats harmless.
        EventManager::GameFailEvent.raise();
        return;
    }
    if (sw::Text* t = timeText.get())
        t->setText(clockText(times));
}

void LevelManager::GetVehiclePos(sw::GameObject* vehicle) {
    if (!vehicle)
        return;
    // Recorded before the level object is looked up, so the parent is known even in free mode,
    // where the vehicle keeps its place.
    if (sw::Transform* p = vehicle->transform().parent())
        vehicles = &p->gameObject();
    sw::GameObject* lo = levelObject(SaveKeys::levelno.read());
    if (!lo)
        return;
    // A level without a "vehiclepos" child leaves the vehicle where it stands.
    if (sw::GameObject* pos = lo->child("vehiclepos")) {
        vehicle->transform().setPosition(pos->transform().position());
        vehicle->transform().setRotation(pos->transform().rotation());
    }
}

void LevelManager::FreezeDumper() {
    sw::GameObject* parent = vehicles.get();
    if (!parent || parent->transform().childCount() == 0)
        return;
    // With every axis frozen the truck can't be pushed away; start delays this by a second so that
    // it isn't fixed in mid-air.
    if (auto* rb = parent->child(0)->getComponent<sw::RigidBody>())
        rb->setConstraints(sw::RigidbodyConstraints::FreezeAll);
}

void LevelManager::DelayInSwitching() {
    EventManager::SwitchToolControlsEvent.raise(true);
}

}  // namespace game
