// The gameplay scene's level set-up, clock and level end, on the real scene.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/levels/Game_EndStatus_Manager.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/vehicle/VehicleManager.h"

using namespace game;

namespace {

// Listens to the events the level set-up and the clock raise.
class Probe : public sw::Component {
public:
    std::vector<std::string> objectives;
    std::vector<bool> toolSwitches;
    int fails = 0, completes = 0, rateUs = 0;
    void onEnable() override {
        EventManager::ObjectiveDialogeEvent.add(*this, &Probe::objective);
        EventManager::SwitchToolControlsEvent.add(*this, &Probe::tool);
        EventManager::GameFailEvent.add(*this, &Probe::fail);
        EventManager::GameCompleteEvent.add(*this, &Probe::complete);
        EventManager::RateUSEvent.add(*this, &Probe::rate);
    }
    void onDisable() override {
        EventManager::ObjectiveDialogeEvent.remove(*this, &Probe::objective);
        EventManager::SwitchToolControlsEvent.remove(*this, &Probe::tool);
        EventManager::GameFailEvent.remove(*this, &Probe::fail);
        EventManager::GameCompleteEvent.remove(*this, &Probe::complete);
        EventManager::RateUSEvent.remove(*this, &Probe::rate);
    }
    void objective(bool show, const std::string& text) {
        if (show)
            objectives.push_back(text);
    }
    void tool(bool on) { toolSwitches.push_back(on); }
    void fail() { ++fails; }
    void complete() { ++completes; }
    void rate() { ++rateUs; }
};

struct Gameplay : ::testing::Test {
    sw::ScopedStore store{std::make_unique<sw::MemoryStore>()};
    sw::Engine engine;
    Probe* probe = nullptr;

    // Loads the gameplay scene with "levelno" = level and runs its first frame with no time
    // passing, so the clock shows the time the set-up gave it.
    void start(int level) {
        if (level != 0)
            SaveKeys::levelno.write(level);
        engine.scenes().registerScene(GameplayScene::kBuildIndex, "Gameplay", [this](sw::Scene& s) {
            GameplayScene::build(s);
            probe = &s.createObject("Probe").addComponent<Probe>();
        });
        engine.scenes().loadSceneNow(GameplayScene::kBuildIndex);
        engine.frame(0.0f);
        // The player closes the objective dialog (which froze the game), as its OK does.
        EventManager::ObjectiveDialogeEvent.raise(false, "");
    }
    sw::Scene& scene() { return *engine.scenes().activeScene(); }
    sw::GameObject& vehicle(int i) { return *scene().find("Vehicles")->child(i); }
    sw::GameObject* levelObject(int level) {
        return scene().findObjectOfType<LevelManager>()->gameObject().child(level - 1);
    }
    std::string clock() {
        return scene().find("Canvas/TimerPanel/TimeText")->getComponent<sw::Text>()->text;
    }
    void runSeconds(float s) { engine.runFrames(static_cast<int>(s * 60.0f + 0.5f), 1.0f / 60.0f); }
};

float distanceXZ(sw::Vector3 a, sw::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

TEST_F(Gameplay, LevelOneSetsUpTheTruckParkingMission) {
    start(1);
    ASSERT_EQ(probe->objectives.size(), 1u);
    EXPECT_EQ(probe->objectives[0], "将自卸车停放在施工现场.");
    auto* vm = scene().findObjectOfType<VehicleManager>();
    EXPECT_EQ(vm->currentVehicle.get(), &vehicle(0));
    EXPECT_EQ(vehicle(0).tag(), "Vehicle");
    EXPECT_EQ(LevelManager::totalTasks, 1);
    EXPECT_EQ(LevelManager::dumperTotalTasks, 1);
    EXPECT_EQ(clock(), "02:00");
    EXPECT_TRUE(levelObject(1)->activeSelf());
    EXPECT_FALSE(levelObject(2)->activeSelf());
    // The truck stands on the level's start pose.
    sw::Vector3 start = levelObject(1)->child("vehiclepos")->transform().position();
    EXPECT_LT(distanceXZ(vehicle(0).transform().position(), start), 0.5f);
}

TEST_F(Gameplay, EachLevelStartsItsClockAtItsTimeLimit) {
    struct Case {
        int level;
        const char* clock;
        int vehicle, total;
    } cases[] = {{2, "02:00", 1, 1}, {4, "03:00", 0, 2}, {5, "02:30", 0, 1},
                 {8, "02:00", 0, 2}, {9, "02:00", 0, 1}, {10, "02:00", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        start(c.level);
        EXPECT_EQ(clock(), c.clock);
        EXPECT_EQ(scene().findObjectOfType<VehicleManager>()->currentVehicle.get(),
                  &vehicle(c.vehicle));
        EXPECT_EQ(LevelManager::totalTasks, c.total);
    }
}

TEST_F(Gameplay, LoadingLevelsPlaceTheWaitingTruckFreezeItAndLevelThreeEntersWorkMode) {
    for (int level : {3, 7}) {
        SCOPED_TRACE(level);
        start(level);
        EXPECT_EQ(clock(), level == 3 ? "03:00" : "02:00");
        sw::Vector3 dumperpos = levelObject(level)->child("dumperpos")->transform().position();
        EXPECT_LT(distanceXZ(vehicle(0).transform().position(), dumperpos), 0.5f);
        auto* rb = vehicle(0).getComponent<sw::RigidBody>();
        EXPECT_EQ(rb->constraints(), sw::RigidbodyConstraints::None);
        EXPECT_TRUE(probe->toolSwitches.empty());
        runSeconds(1.1f);
        EXPECT_EQ(rb->constraints(), sw::RigidbodyConstraints::FreezeAll);
        if (level == 3) {
            EXPECT_EQ(probe->toolSwitches, std::vector<bool>{true});
            EXPECT_EQ(LevelManager::excavatorTotalTasks, 3);
        } else {
            EXPECT_TRUE(probe->toolSwitches.empty());
            EXPECT_EQ(LevelManager::dumperTotalTasks, 5);
        }
    }
}

TEST_F(Gameplay, FreeModeHidesTheClockMovesNothingAndNeverFailsByTime) {
    for (int level : {31, 0, 11}) {  // free mode, a fresh store, after the last level
        SCOPED_TRACE(level);
        if (level == 0) {
            sw::Store::install(std::make_unique<sw::MemoryStore>());
        }
        start(level);
        EXPECT_EQ(probe->objectives, std::vector<std::string>{"小心驾驶，探索危险的道路！"});
        EXPECT_EQ(scene().find("Canvas/TimerPanel"), nullptr);
        for (int i = 1; i <= 10; ++i)
            EXPECT_FALSE(levelObject(i)->activeSelf());
        EXPECT_EQ(LevelManager::totalTasks, 2000);
        LevelManager::times = -5.0f;
        runSeconds(0.5f);
        EXPECT_EQ(probe->fails, 0);
        EXPECT_EQ(sw::Time::timeScale(), 1.0f);
    }
}

TEST_F(Gameplay, TheClockShowsZeroThenTheFirstFrameBelowZeroFailsTheLevelOnce) {
    start(1);
    LevelManager::times = 0.4f;
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(clock(), "00:00");
    EXPECT_EQ(probe->fails, 0);
    runSeconds(0.5f);
    EXPECT_GE(probe->fails, 1);
    // The level end froze time; the clock stays below zero and the fail keeps being raised,
    // but only the first one counted.
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
    EXPECT_TRUE(scene().findObjectOfType<Game_EndStatus_Manager>()->isdone);
    EXPECT_EQ(SaveKeys::levelno.read(), 1);
}

TEST(LevelClock, FormatsWholeMinutesAndSeconds) {
    EXPECT_EQ(LevelManager::clockText(125.7f), "02:05");
    EXPECT_EQ(LevelManager::clockText(0.4f), "00:00");
    EXPECT_EQ(LevelManager::clockText(150.0f), "02:30");
    EXPECT_EQ(LevelManager::clockText(59.99f), "00:59");
}

TEST_F(Gameplay, CompletionAdvancesProgressOnceAndCountsTowardsRateUs) {
    struct Case {
        int level, unlocked, rateus;               // before
        int levelAfter, unlockedAfter, rateAfter;  // after one completion
        int rateEvents;
    } cases[] = {
        {3, 3, 0, 4, 4, 1, 0},      // completing the highest unlocked level unlocks the next
        {2, 5, 1, 3, 5, 0, 1},      // a replay keeps the unlock; second completion prompts
        {10, 10, 0, 11, 11, 1, 0},  // after the last level "levelno" is 11
        {4, 6, -1, 5, 6, -1, 0},    // the player already agreed to rate
        // A count at the top of its range stays there instead of overflowing.
        {1, 1, std::numeric_limits<int>::max(), 2, 2, std::numeric_limits<int>::max(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SaveKeys::unlocklevelno.write(c.unlocked);
        SaveKeys::rateuscount.write(c.rateus);
        start(c.level);
        // Two mission components completing in the same frame advance progress once.
        EventManager::GameCompleteEvent.raise();
        EventManager::GameCompleteEvent.raise();
        EXPECT_EQ(SaveKeys::levelno.read(), c.levelAfter);
        EXPECT_EQ(SaveKeys::unlocklevelno.read(), c.unlockedAfter);
        EXPECT_EQ(SaveKeys::rateuscount.read(), c.rateAfter);
        EXPECT_EQ(probe->rateUs, c.rateEvents);
        EXPECT_EQ(sw::Time::timeScale(), 0.0f);
        // A failure after the completion changes nothing.
        EventManager::GameFailEvent.raise();
        EXPECT_EQ(SaveKeys::levelno.read(), c.levelAfter);
    }
}
