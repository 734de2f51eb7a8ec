#pragma once
// The dump truck as the game builds it, standing on flat ground as the active vehicle, with
// the mission counters of a level and a probe that counts the level's end events.

#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/EventManager.h"
#include "game/driving/DrivingScene.h"
#include "game/levels/DumperTruckTasks.h"
#include "game/levels/LevelManager.h"
#include "game/tools/DumperToolWorking.h"

namespace game::test {

// Counts the events a level's end and work mode raise.
struct EndProbe : sw::Component {
    int completes = 0, fails = 0, workModeOn = 0;
    std::string objective;
    void onEnable() override {
        EventManager::GameCompleteEvent.add(*this, &EndProbe::Complete);
        EventManager::GameFailEvent.add(*this, &EndProbe::Fail);
        EventManager::SwitchToolControlsEvent.add(*this, &EndProbe::Switch);
        EventManager::ObjectiveDialogeEvent.add(*this, &EndProbe::Objective);
    }
    void onDisable() override {
        EventManager::GameCompleteEvent.remove(*this, &EndProbe::Complete);
        EventManager::GameFailEvent.remove(*this, &EndProbe::Fail);
        EventManager::SwitchToolControlsEvent.remove(*this, &EndProbe::Switch);
        EventManager::ObjectiveDialogeEvent.remove(*this, &EndProbe::Objective);
    }
    void Complete() { ++completes; }
    void Fail() { ++fails; }
    void Switch(bool on) { workModeOn += on ? 1 : 0; }
    void Objective(bool show, const std::string& text) {
        if (show)
            objective = text;
    }
};

struct TruckScene : DrivingScene {
    EndProbe* probe = nullptr;
    DumperToolWorking* tool = nullptr;
    DumperTruckTasks* tasks = nullptr;

    void TearDown() override {
        sw::Time::setTimeScale(1.0f);
        DrivingScene::TearDown();
    }

    // Loads the truck with the counters of a level of `total` truck tasks, `done` done.
    void loadLevel(int total, int done, std::function<void(sw::Scene&)> extra = {}) {
        LevelManager::dumperTasks = done;
        LevelManager::excavatorTasks = 0;
        LevelManager::dumperTotalTasks = LevelManager::totalTasks = total;
        load(false, [this, extra](sw::Scene& s) {
            probe = &s.createObject("Probe").addComponent<EndProbe>();
            if (extra)
                extra(s);
        });
        tool = truck->getComponent<DumperToolWorking>();
        tasks = truck->getComponent<DumperTruckTasks>();
        ASSERT_NE(tool, nullptr);
        ASSERT_NE(tasks, nullptr);
    }

    sw::GameObject& sand() const { return *tool->dumperSand.get(); }
    sw::GameObject& stones() const { return *tool->DumperStones.get(); }
    sw::GameObject& particles() const { return *tool->dumperParticles.get(); }

    // Holds the bed's axis at `value` for `seconds` of frames of `dt`.
    void hold(float value, float seconds, float dt = 0.02f) {
        int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) {
            sw::Input::setAxis("Vertical1", value, dt * 2);
            engine.frame(dt);
        }
        sw::Input::clearAxisOverrides();
    }
    // Raises the bed until it stands at `angle` degrees or more.
    void raiseTo(float angle) {
        for (int i = 0; i < 1000 && tool->bedAngle() < angle; ++i)
            hold(1.0f, 0.02f);
    }
    void wait(float seconds) { hold(0.0f, seconds); }
};

}  // namespace game::test
