// Work mode freezes the active vehicle's body: completely, except in level 7 where only its
// movement along z is locked; driving again frees it.

#include <gtest/gtest.h>

#include "DrivingScene.h"
#include "engine/physics/RigidBody.h"
#include "game/core/SaveKeys.h"
#include "game/vehicle/VehicleManager.h"

using namespace game;

namespace {

struct Freeze : game::test::DrivingScene {
    VehicleManager* manager = nullptr;
    void SetUp() override {
        DrivingScene::SetUp();
        load(false, [this](sw::Scene& s) {
            sw::GameObject& vehicles = s.createObject("Vehicles");
            manager = &vehicles.addComponent<VehicleManager>();
            truck->transform().setParent(&vehicles.transform());
        });
    }
};

}  // namespace

TEST_F(Freeze, WorkModeLocksTheBodyByLevelAndDrivingFreesIt) {
    using C = sw::RigidbodyConstraints;
    struct Case {
        int level;
        C locks;
    } cases[] = {{7, C::FreezePositionZ},
                 {1, C::FreezeAll},
                 {4, C::FreezeAll},
                 {8, C::FreezeAll},
                 {31, C::FreezeAll}};
    EventManager::VehicleChangeEvent.raise(0);
    sw::RigidBody* body = truck->body();
    for (const Case& c : cases) {
        SaveKeys::levelno.write(c.level);
        EventManager::SwitchToolControlsEvent.raise(true);
        EXPECT_EQ(body->constraints(), c.locks) << c.level;
        EventManager::SwitchToolControlsEvent.raise(false);
        EXPECT_EQ(body->constraints(), C::None) << c.level;
    }
}

TEST_F(Freeze, AFrozenTruckDoesNotMoveUnderThrottle) {
    EventManager::VehicleChangeEvent.raise(0);
    SaveKeys::levelno.write(4);
    EventManager::SwitchToolControlsEvent.raise(true);
    sw::Vector3 before = truck->transform().position();
    truck->inputs.yAxis = 1.0f;
    frames(50);
    EXPECT_LT(sw::Vector3::Distance(truck->transform().position(), before), 0.05f);
}
