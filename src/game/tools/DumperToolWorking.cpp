#include "game/tools/DumperToolWorking.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "game/levels/LevelManager.h"

namespace game {

namespace {

// A local x angle in degrees as a signed value: Euler angles come back in [0, 360), so a bed
// resting at 0 can read 359.9999 from rounding, which must count as just below 0, not as up.
float signedX(const sw::GameObject& object) {
    float x = object.transform().localEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
}

bool missionDone() {
    return LevelManager::dumperTasks + LevelManager::excavatorTasks >= LevelManager::totalTasks;
}

}  // namespace

void DumperToolWorking::awake() {
    defineOperation("LevelComplete", [this] { LevelComplete(); });
}

float DumperToolWorking::drive(sw::GameObject* object, float speed, float axis, float max) {
    if (!object)
        return 0.0f;
    sw::Transform& t = object->transform();
    float angle = std::clamp(signedX(*object) + speed * sw::Time::deltaTime() * axis, 0.0f, max);
    t.setLocalEulerAngles({angle, t.localEulerAngles().y, 0.0f});
    return angle;
}

float DumperToolWorking::bedAngle() const {
    const sw::GameObject* bed = dumperBack.get();
    return bed ? std::max(0.0f, signedX(*bed)) : 0.0f;
}

float DumperToolWorking::barAngle() const {
    const sw::GameObject* bar = dumperBackBar.get();
    return bar ? std::max(0.0f, signedX(*bar)) : 0.0f;
}

void DumperToolWorking::update() {
    // Only the active vehicle's bed answers the stick.
    if (!gameObject().compareTag("Vehicle"))
        return;
    const float axis = sw::Input::getAxis("Vertical1");
    const float b = drive(dumperBack.get(), dumperBackSpeed, axis, kBedMax);
    drive(dumperBackBar.get(), dumperBackBarSpeed, axis, kBarMax);

    sw::GameObject* sand = dumperSand.get();
    sw::GameObject* stones = DumperStones.get();
    sw::GameObject* particles = dumperParticles.get();
    if (b >= kPourAngle && !ActivateParticles) {
        const bool sandShown = sand && sand->activeSelf();
        const bool stonesShown = stones && stones->activeSelf();
        if (!sandShown && !stonesShown)
            return;  // an empty bed pours nothing
        ActivateParticles = true;
        if (particles)
            particles->setActive(true);
        if (sandShown) {
            startRoutine(SandFilling(0.0f));
            return;
        }
        LevelManager::dumperTasks += 1;
        if (missionDone()) {
            invoke("LevelComplete", 4.0f);
        } else if (b >= kStonesFail) {
            EventManager::GameFailEvent.raise();
        } else {
            // The stones tipped before the mission allows it: lifting on to 30 degrees in this
            // same lift empties them and fails. (A single frame covers at most 1/3 s, under
            // 9 degrees, so the test above alone could never see the lift reach 30.)
            stonesEarlyPour_ = true;
        }
        return;
    }
    if (b >= kPourAngle && ActivateParticles) {
        if (stonesEarlyPour_ && b >= kStonesFail) {
            stonesEarlyPour_ = false;
            EventManager::GameFailEvent.raise();
        }
        return;
    }
    if (b < kPourAngle && ActivateParticles) {
        ActivateParticles = false;
        stonesEarlyPour_ = false;
        if (particles)
            particles->setActive(false);
    }
}

sw::Routine DumperToolWorking::SandFilling(float value) {
    co_await sw::WaitForSeconds{0.01f};
    fillingSpeedCounter = -0.01f;
    counter -= 0.01f;
    if (sw::GameObject* sand = dumperSand.get()) {
        sw::Vector3 s = sand->transform().localScale();
        s.y += fillingSpeedCounter;  // the heap flattens; its footprint stays
        sand->transform().setLocalScale(s);
    }
    if (counter <= value) {
        counter = 1.0f;
        stopAllRoutines();
        LevelManager::dumperTasks += 1;
        if (!missionDone())
            EventManager::GameFailEvent.raise();  // dumped before the mission allowed it
        else
            invoke("LevelComplete", 4.0f);
        co_return;
    }
    startRoutine(SandFilling(0.3f));
}

void DumperToolWorking::LevelComplete() {
    EventManager::GameCompleteEvent.raise();
}

}  // namespace game
