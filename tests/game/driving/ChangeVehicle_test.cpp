// Activating a vehicle: it becomes present, tagged and free, and the game hears of it in a
// fixed order (the controls and camera first, then the tool panel, then the minimap); the
// locks of a vehicle frozen in work mode stay on it when another one becomes active.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrivingScene.h"
#include "engine/physics/RigidBody.h"
#include "game/core/SaveKeys.h"
#include "game/scenes/ExcavatorBuilder.h"
#include "game/vehicle/VehicleManager.h"

using namespace game;

namespace {

// Writes down every activation event it hears, in order.
class EventLog : public sw::Component {
public:
    std::vector<std::string> heard;
    void onEnable() override {
        EventManager::SwitchVehicleControlsEvent.add(*this, &EventLog::controls);
        EventManager::ToolSelectEvent.add(*this, &EventLog::tool);
        EventManager::MiniMapTargetEvent.add(*this, &EventLog::minimap);
    }
    void onDisable() override {
        EventManager::SwitchVehicleControlsEvent.remove(*this, &EventLog::controls);
        EventManager::ToolSelectEvent.remove(*this, &EventLog::tool);
        EventManager::MiniMapTargetEvent.remove(*this, &EventLog::minimap);
    }
    void controls(sw::GameObject* v) { heard.push_back("controls " + v->name()); }
    void tool(int index) { heard.push_back("tool " + std::to_string(index)); }
    void minimap(sw::GameObject* v) { heard.push_back("minimap " + v->name()); }
};

struct Change : game::test::DrivingScene {
    VehicleManager* manager = nullptr;
    sw::GameObject* excavator = nullptr;
    EventLog* log = nullptr;
    void SetUp() override {
        DrivingScene::SetUp();
        load(false, [this](sw::Scene& s) {
            sw::GameObject& vehicles = s.createObject("Vehicles");
            manager = &vehicles.addComponent<VehicleManager>();
            truck->transform().setParent(&vehicles.transform());
            truck->gameObject().setTag("Untagged");
            excavator = &ExcavatorBuilder::build(s, &vehicles);
            excavator->transform().setPosition({15, 0.05f, 0});
            excavator->setActive(false);
            log = &s.createObject("EventLog").addComponent<EventLog>();
        });
    }
    sw::RigidBody& body(sw::GameObject& v) { return *v.getComponent<sw::RigidBody>(); }
};

}  // namespace

TEST_F(Change, TheActivatedVehicleIsPresentTaggedAndFreeAndTheGameHearsInOrder) {
    body(*excavator).setConstraints(sw::RigidbodyConstraints::FreezeAll);
    EventManager::VehicleChangeEvent.raise(1);
    EXPECT_EQ(manager->currentVehicle.get(), excavator);
    EXPECT_TRUE(excavator->activeSelf());
    EXPECT_TRUE(excavator->compareTag("Vehicle"));
    EXPECT_EQ(body(*excavator).constraints(), sw::RigidbodyConstraints::None);
    EXPECT_EQ(log->heard,
              (std::vector<std::string>{"controls Excavator", "tool 1", "minimap Excavator"}));
    // It drives from then on: only a tagged vehicle runs its drive step.
    excavator->getComponent<CarController>()->inputs.yAxis = 1;
    frames(100);
    EXPECT_GT(excavator->transform().position().z, 0.5f);
}

TEST_F(Change, LocksOfAVehicleFrozenInWorkModeStayWhenAnotherBecomesActive) {
    using C = sw::RigidbodyConstraints;
    SaveKeys::levelno.write(3);
    EventManager::VehicleChangeEvent.raise(0);
    EventManager::SwitchToolControlsEvent.raise(true);
    ASSERT_EQ(body(truck->gameObject()).constraints(), C::FreezeAll);
    EventManager::VehicleChangeEvent.raise(1);
    EXPECT_EQ(body(*excavator).constraints(), C::None);
    EXPECT_EQ(body(truck->gameObject()).constraints(), C::FreezeAll) << "only the new one is freed";
    EXPECT_TRUE(truck->gameObject().compareTag("Vehicle")) << "the old one keeps its tag";
    // Leaving work mode frees the vehicle that is active now.
    EventManager::SwitchToolControlsEvent.raise(false);
    EXPECT_EQ(body(*excavator).constraints(), C::None);
    EXPECT_EQ(body(truck->gameObject()).constraints(), C::FreezeAll);
}
