/*
 * Fixes enum values at compile time, then checks the static event lists and the static steering
 * state at run time. A listener component adds its methods to the lists in onEnable and takes them
 * out in onDisable, and a raise calls them in turn and writes to a shared journal. The lists
 * outlive a scene, so the tests check that unloading leaves them empty; a leftover handler would
 * be seen by whichever test ran next in the same process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/Constants.h"
#include "game/core/Enumerations.h"
#include "game/core/EventManager.h"

using namespace game;
using V = std::vector<std::string>;

// Values travel as plain integers (saved, passed by buttons), so they are fixed.
static_assert(static_cast<int>(eMenuPanelState::HeaderPanel) == 6);
// LoadingPanel shares the value 6 with HeaderPanel, so the two compare equal and cannot both be
// case labels in one switch. InfoPanel therefore follows at 7, not 8.
static_assert(static_cast<int>(eMenuPanelState::LoadingPanel) == 6);
static_assert(static_cast<int>(eMenuPanelState::InfoPanel) == 7);
static_assert(static_cast<int>(eSteerControlType::SteeringTilt) == 3);
static_assert(static_cast<int>(eModeState::Beginner) == 1);
static_assert(static_cast<int>(GearType::Reverse) == 2);
static_assert(sizeof(eModeState) == 4 && sizeof(eMenuPanelState) == 4 &&
              sizeof(eSteerControlType) == 4 && sizeof(eVehicleTransmitionType) == 4 &&
              sizeof(eSpeedoMeterUnitType) == 4 && sizeof(GearType) == 4);

// The whole list is compared, so adding, removing, renaming or moving an event fails here until
// the expected names are changed to match.
TEST(EventManager, DeclaresTheEventsInOrderWithTheirNames) {
    const V expected = {"fillUpDumperSandEvent",
                        "VehicleChangeEvent",
                        "SwitchToolControlsEvent",
                        "ToolSelectEvent",
                        "VehicleTransmitionTypeEvent",
                        "StartEngineEvent",
                        "SwitchVehicleControlsEvent",
                        "SwitchSteerControlEvent",
                        "ManualGearChangeEvent",
                        "SpeedoMeterEvent",
                        "MiniMapTargetEvent",
                        "SetModeStateEvent",
                        "CameraSettingEvent",
                        "GamePauseEvent",
                        "GameCompleteEvent",
                        "GameFailEvent",
                        "GameTimeUpEvent",
                        "RateUSEvent",
                        "RateUSLikeitEvent",
                        "RateUSNotNowEvent",
                        "ObjectiveDialogeEvent",
                        "HowToplayDialogeEvent",
                        "ClickSoundEvent",
                        "ParkingBarActiveEvent",
                        "ParkingBarProgressEvent",
                        "CheckPointsCompleteStatusEvent",
                        "SetDumperPositionEvent",
                        "DumperUpperColliderEvent",
                        "DumperSandScaleEvent",
                        "DumperStonesEvent",
                        "ShowHelpScreenEvent"};
    V names;
    for (const auto& e : EventManager::handlerCounts()) {
        names.emplace_back(e.event);
        EXPECT_EQ(e.handlers, 0u) << e.event;  // no test leaves a handler behind
    }
    EXPECT_EQ(names, expected);
}

namespace {

// Two listeners of the level's end, as the level-end manager and the HUD are.
class EndListener : public sw::Component {
public:
    EndListener(V& journal, std::string who) : journal_(journal), who_(std::move(who)) {}
    // Each add here needs a remove with the same object and method in onDisable. A missing one
    // would leave the list pointing at a component of an unloaded scene.
    void onEnable() override {
        EventManager::GameCompleteEvent.add(*this, &EndListener::onComplete);
        EventManager::SwitchVehicleControlsEvent.add(*this, &EndListener::onVehicle);
        EventManager::SwitchSteerControlEvent.add(*this, &EndListener::onSteer);
    }
    void onDisable() override {
        EventManager::GameCompleteEvent.remove(*this, &EndListener::onComplete);
        EventManager::SwitchVehicleControlsEvent.remove(*this, &EndListener::onVehicle);
        EventManager::SwitchSteerControlEvent.remove(*this, &EndListener::onSteer);
    }
    void onComplete() { journal_.push_back(who_ + " complete"); }
    // The vehicle is dereferenced at once, so this event has to be raised with a real object.
    void onVehicle(sw::GameObject* vehicle) { journal_.push_back(who_ + " " + vehicle->name()); }
    void onSteer(eSteerControlType type) {
        journal_.push_back(who_ + " steer " + std::to_string(static_cast<int>(type)));
    }

private:
    V& journal_;
    std::string who_;
};

}  // namespace

TEST(EventManager, HandlersFollowTheirComponentsAcrossASceneAndItsUnload) {
    // The listeners keep a reference to the journal, so it is declared before the engine and is
    // destroyed after it.
    V journal;
    sw::Engine engine;
    sw::GameObject* truck = nullptr;
    sw::GameObject* hud = nullptr;
    engine.scenes().registerScene(0, "Game", [&](sw::Scene& s) {
        // Creation order decides the order of the handlers: levelEnd is enabled before hud, so it
        // is called first for all three events below.
        s.createObject("levelEnd").addComponent<EndListener>(journal, "levelEnd");
        hud = &s.createObject("hud");
        hud->addComponent<EndListener>(journal, "hud");
        truck = &s.createObject("DumpTruck");
    });
    engine.scenes().loadSceneNow(0);

    // Raising calls the handlers directly. The journal is complete without running a frame,
    // grouped by event and then by listener.
    EventManager::GameCompleteEvent.raise();
    EventManager::SwitchVehicleControlsEvent.raise(truck);
    EventManager::SwitchSteerControlEvent.raise(eSteerControlType::SteeringTilt);
    EXPECT_EQ(journal, (V{"levelEnd complete", "hud complete", "levelEnd DumpTruck",
                          "hud DumpTruck", "levelEnd steer 3", "hud steer 3"}));

    // Re-enabled: the HUD now runs after the level end still, and only once.
    journal.clear();
    // Switching off removes the HUD's handlers and switching on appends them again. As the HUD was
    // last already, the order stays the same, and a second "hud complete" would mean that the
    // removal had failed.
    hud->setActive(false);
    hud->setActive(true);
    EventManager::GameCompleteEvent.raise();
    EXPECT_EQ(journal, (V{"levelEnd complete", "hud complete"}));

    // Unloading disables every component, which empties the lists.
    engine.scenes().activeScene()->unload();
    journal.clear();
    EventManager::GameCompleteEvent.raise();
    EXPECT_TRUE(journal.empty());
    for (const auto& e : EventManager::handlerCounts())
        EXPECT_EQ(e.handlers, 0u) << e.event;
}

TEST(Constants, SteerModeFlagsAndTiltReset) {
    struct Case {
        int index;
        bool wheel, button, tilt;
    };
    // Index 1 selects the wheel and 2 the buttons; 0, 3 and -5 all end at tilt, so an unknown
    // index still gives one mode. The flags are static and carry over between rows, so row 2 also
    // proves that the wheel flag from row 1 is cleared.
    const Case cases[] = {{1, true, false, false},
                          {2, false, true, false},
                          {3, false, false, true},
                          {0, false, false, true},
                          {-5, false, false, true}};
    for (const Case& c : cases) {
        Constants::setSteerMode(c.index);
        EXPECT_EQ(Constants::isSteeringWheel, c.wheel) << c.index;
        EXPECT_EQ(Constants::isSteerButton, c.button) << c.index;
        EXPECT_EQ(Constants::isSteertilt, c.tilt) << c.index;
    }

    // A non-zero value is planted first so that the reset can be seen. Loading the scene leaves it
    // at 0.7, and the first frame, which runs Start, brings it to 0.
    Constants::PlayerDefaultTiltPosition = 0.7f;
    sw::Engine engine;
    engine.scenes().registerScene(
        0, "Menu", [](sw::Scene& s) { s.createObject("constants").addComponent<Constants>(); });
    engine.scenes().loadSceneNow(0);
    EXPECT_EQ(Constants::PlayerDefaultTiltPosition, 0.7f);  // reset at Start, not Awake
    engine.frame(0.02f);
    EXPECT_EQ(Constants::PlayerDefaultTiltPosition, 0.0f);
}
