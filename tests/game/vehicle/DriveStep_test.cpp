// The drive step of the real truck on the real physics: how the torque reaches the wheels
// (all-wheel split, even split, a wheel in the air, the slip cut), the order of the models
// within a step, and the brake of a pedal pressed against the direction of travel.

#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "engine/physics/WheelCollider.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/scenes/MachineTuning.h"

using namespace game;
using game::test::DrivingFixture;

namespace {

struct DriveStep : DrivingFixture {
    sw::GameObject* truck = nullptr;
    CarController* car = nullptr;

    void build(std::function<void(sw::Scene&)> ground) {
        load([&](sw::Scene& s) {
            ground(s);
            truck = &DumpTruckBuilder::build(s, nullptr);
            truck->transform().setPosition({0, 0.05f, 0});
            truck->setTag("Vehicle");
        });
        car = truck->getComponent<CarController>();
        ASSERT_NE(car, nullptr);
        run(60);
        ASSERT_EQ(car->transmission.gear, 1);
    }
    // Ground everywhere but a pit under the rear axle's left wheel, which hangs in the air.
    static void pitUnderRearLeftWheel(sw::Scene& s) {
        const float x = -DumpTruckTuning::axles[2].halfTrack, z = DumpTruckTuning::axles[2].z;
        const float hole = 1.6f, far = 200.0f;
        auto slab = [&](const char* name, float x0, float x1, float z0, float z1) {
            sw::GameObject& g = s.createObject(name);
            g.transform().setPosition({(x0 + x1) / 2, -1, (z0 + z1) / 2});
            g.addComponent<sw::BoxCollider>(sw::Vector3{x1 - x0, 2, z1 - z0});
        };
        slab("west", -far, x - hole / 2, -far, far);
        slab("east", x + hole / 2, far, -far, far);
        slab("south", x - hole / 2, x + hole / 2, -far, z - hole / 2);
        slab("north", x - hole / 2, x + hole / 2, z + hole / 2, far);
    }
    // Throttle until first gear drives the wheels.
    void pullAway() {
        car->inputs.yAxis = 1;
        ASSERT_GT(runUntil(100,
                           [&] {
                               return car->transmission.gear == 2 &&
                                      !car->transmission.isShifting && car->maxAvailableTorque > 0;
                           }),
                  0);
    }
    WheelInfo& rearLeft() { return car->axleInfos[2].leftWheel; }
    WheelInfo& rearRight() { return car->axleInfos[2].rightWheel; }
};

}  // namespace

TEST_F(DriveStep, AWheelInTheAirGetsNothingWithTheAllWheelSplitAndHalfItsAxleWithout) {
    build(&DriveStep::pitUnderRearLeftWheel);
    ASSERT_FALSE(rearLeft().collider->isGrounded());
    ASSERT_TRUE(rearRight().collider->isGrounded());
    pullAway();

    ASSERT_TRUE(car->awd);
    EXPECT_EQ(rearLeft().torque, 0.0f);
    EXPECT_EQ(rearLeft().collider->motorTorque(), 0.0f);
    EXPECT_GT(rearRight().collider->motorTorque(), 0.0f);
    EXPECT_GT(car->axleInfos[1].leftWheel.collider->motorTorque(), 0.0f);
    // The axles' shares still add up to the demand; the lost wheel's share is not moved.
    EXPECT_NEAR(car->debTorque, car->maxAvailableTorque, 1e-3f * car->maxAvailableTorque);

    car->awd = false;
    run(1);
    ASSERT_GT(car->maxAvailableTorque, 0.0f);
    const float axle = car->maxAvailableTorque / car->motorAxleCount;
    for (AxleInfo* a : {&car->axleInfos[1], &car->axleInfos[2]}) {
        EXPECT_FLOAT_EQ(a->torque, axle);
        EXPECT_FLOAT_EQ(a->rightWheel.collider->motorTorque(), axle / 2);
    }
    EXPECT_FLOAT_EQ(rearLeft().torque, axle / 2) << "the even split ignores the ground";
    EXPECT_EQ(car->axleInfos[0].leftWheel.collider->motorTorque(), 0.0f) << "undriven";
}

TEST_F(DriveStep, AWheelSpinningPastTheVehiclesSpeedIsCutUntilItSlowsDown) {
    build(&DriveStep::pitUnderRearLeftWheel);
    car->awd = false;  // the wheel in the air gets its half and spins up
    pullAway();
    int slipping = runUntil(100, [&] { return rearLeft().slip; });
    ASSERT_GT(slipping, 0) << "the lifted wheel never spun up";
    EXPECT_TRUE(car->wheelSlip);
    EXPECT_EQ(rearLeft().torque, 0.0f);
    EXPECT_EQ(rearLeft().collider->motorTorque(), 0.0f);
    // The wheels on the ground keep driving in the same step.
    EXPECT_GT(rearRight().collider->motorTorque(), 0.0f);
    EXPECT_FALSE(rearRight().slip);
    EXPECT_TRUE(CarController::isSlipping(rearLeft().collider->radius(), rearLeft().collider->rpm(),
                                          car->speed));
}

TEST_F(DriveStep, WithAllWheelsDownTheSplitFavoursNeitherAxleAndFeedsEveryDrivenWheel) {
    build(&DrivingFixture::flatGround);
    pullAway();
    run(20);
    ASSERT_GT(car->maxAvailableTorque, 0.0f);
    float total = 0;
    for (AxleInfo& a : car->axleInfos) {
        if (!a.motor)
            continue;
        total += a.torque;
        // Both axles roll at the truck's speed, so they share about evenly.
        EXPECT_NEAR(a.torque, car->maxAvailableTorque / 2, 0.05f * car->maxAvailableTorque);
        EXPECT_GT(a.leftWheel.collider->motorTorque(), 0.0f);
        EXPECT_FLOAT_EQ(a.leftWheel.collider->motorTorque() + a.rightWheel.collider->motorTorque(),
                        a.torque);
    }
    EXPECT_NEAR(total, car->maxAvailableTorque, 1e-3f * car->maxAvailableTorque);
}

TEST_F(DriveStep, TheGearboxRunsFirstOnTheEnginesLastTorqueAndTheEngineOnTheGearboxsSpeed) {
    build(&DrivingFixture::flatGround);
    pullAway();
    // Past 1000 rpm, where the engine's torque changes with its speed from step to step.
    ASSERT_GT(runUntil(200, [&] { return car->transmission.toEngineRpm > 1200.0f; }), 0);
    // The gearbox of a step passes on the engine torque of the step before.
    for (int i = 0; i < 5; ++i) {
        const float engineTorque = car->transmission.fromEngineTorque;
        run(1);
        ASSERT_FALSE(car->transmission.isShifting);
        const Transmission& t = car->transmission;
        EXPECT_FLOAT_EQ(t.toWheelTorque, engineTorque * t.finalGearRatio * t.gearRatios[t.gear]);
        // The engine runs after it, on the engine speed the gearbox just worked out.
        EXPECT_GE(car->engine.currentRpm, std::min(std::fabs(t.toEngineRpm), car->engine.maxRpm));
    }
}

TEST_F(DriveStep, TheGearboxSeesThePedalOfTheStepBefore) {
    build(&DrivingFixture::flatGround);
    // The input step comes after the models: the pedal's direction reaches the gearbox one
    // step after it is pressed.
    car->inputs.yAxis = 1;
    run(1);
    EXPECT_EQ(car->inputs.direction, 1.0f);
    EXPECT_EQ(car->transmission.gear, 1);
    run(1);
    EXPECT_EQ(car->transmission.gear, 2);
}

TEST_F(DriveStep, APedalAgainstTheTravelBrakesEveryAxleInTheStepItIsPressed) {
    build(&DrivingFixture::flatGround);
    pullAway();
    ASSERT_GT(runUntil(500, [&] { return car->speed > 5.0f; }), 0);
    car->inputs.yAxis = -1;
    run(1);
    EXPECT_TRUE(car->brake);
    for (size_t i = 0; i < car->axleInfos.size(); ++i) {
        SCOPED_TRACE(i);
        AxleInfo& a = car->axleInfos[i];
        // Every wheel rolls with the truck, so anti-lock lets each brake bite with its quarter.
        EXPECT_FLOAT_EQ(a.leftWheel.collider->brakeTorque(), car->maxBrakeTorque * 0.25f);
        EXPECT_FLOAT_EQ(a.rightWheel.collider->brakeTorque(), car->maxBrakeTorque * 0.25f);
    }
    // Off the pedal the brakes are released again in the next step.
    car->inputs.yAxis = 0;
    run(1);
    for (AxleInfo& a : car->axleInfos)
        EXPECT_EQ(a.rightWheel.collider->brakeTorque(), 0.0f);
}
