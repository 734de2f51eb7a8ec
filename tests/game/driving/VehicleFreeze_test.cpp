// Work mode freezes the active vehicle's body: completely, except in level 7 where only its
// movement along z is locked; driving again frees it.

#include <gtest/gtest.h>

#include "DrivingScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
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

TEST_F(Freeze, InWorkModeNoSteeringOrThrottleReachesTheWheelsEvenInLevelSeven) {
    SaveKeys::levelno.write(7);  // only z is locked there: anything reaching the wheels shows
    EventManager::VehicleChangeEvent.raise(0);
    frames(50);
    EventManager::SwitchToolControlsEvent.raise(true);
    EXPECT_TRUE(truck->inputs.workMode);
    // A tool joystick on the desktop's steering axis, and the throttle as a pedal left it.
    sw::Input::setVirtualAxis(this, "Horizontal", 1.0f);
    truck->inputs.yAxis = 1.0f;
    sw::Vector3 at = truck->transform().position();
    frames(100);
    for (const AxleInfo& a : truck->axleInfos) {
        EXPECT_EQ(a.leftWheel.collider->steerAngle(), 0.0f);
        EXPECT_EQ(a.leftWheel.collider->motorTorque(), 0.0f);
    }
    EXPECT_LT((truck->transform().position() - at).magnitude(), 0.05f);
    // Driving again: the same axis steers.
    EventManager::SwitchToolControlsEvent.raise(false);
    EXPECT_FALSE(truck->inputs.workMode);
    frames(20);
    EXPECT_GT(truck->axleInfos[0].leftWheel.collider->steerAngle(), 1.0f);
    sw::Input::clearVirtualAxes(this);
}
