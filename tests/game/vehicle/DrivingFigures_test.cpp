// The machines' driving figures on open, flat ground, as a player feels them: how long the
// loaded truck takes to 30 and 50 km/h, where its speed is governed, how fast it backs up, how
// quickly it takes a right-angle corner at 15 km/h with the steering held, and the engine
// speeds both machines run at. The figures come from the real builders, controllers and
// physics; the bands are what the machines are tuned to.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "DrivingFixture.h"
#include "engine/physics/WheelCollider.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/scenes/ExcavatorBuilder.h"

using namespace game;
using game::test::DrivingFixture;

namespace {

constexpr float kKmh = 1.0f / 3.6f;  // km/h to m/s

struct Figures : DrivingFixture {
    sw::GameObject* machine = nullptr;
    CarController* car = nullptr;

    void build(bool excavator, sw::Vector3 at) {
        load([&](sw::Scene& s) {
            flatGround(s);
            machine = excavator ? &ExcavatorBuilder::build(s, nullptr)
                                : &DumpTruckBuilder::build(s, nullptr);
            machine->transform().setPosition(at + sw::Vector3{0, 0.05f, 0});
            machine->setTag("Vehicle");
        });
        car = machine->getComponent<CarController>();
        ASSERT_NE(car, nullptr);
        run(60);  // settle on the springs; the box ends in neutral
        ASSERT_EQ(car->transmission.gear, 1);
    }
    void TearDown() override { sw::Input::clearAxisOverrides(); }

    // Seconds of full throttle until the forward speed first reaches v (m/s), or -1.
    float timeTo(float v, float limit) {
        int steps =
            runUntil(static_cast<int>(limit / 0.02f), [&] { return forwardSpeed(*car) >= v; });
        return steps < 0 ? -1.0f : steps * 0.02f;
    }
    float yaw() const { return machine->transform().eulerAngles().y; }
};

// Heading change from a to b in degrees, -180..180.
float turned(float a, float b) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return d;
}

}  // namespace

TEST_F(Figures, LoadedTruckAcceleratesLikeAHeavyTruckAndIsGovernedNearFiftyKmh) {
    build(false, {0, 0, -280});
    car->inputs.yAxis = 1;
    float t30 = timeTo(30 * kKmh, 20);
    float t50 = t30 < 0 ? -1 : t30 + timeTo(50 * kKmh, 40);
    float top = 0;
    for (int i = 0; i < 750; ++i) {  // 15 s more at full throttle
        run(1);
        top = std::max(top, forwardSpeed(*car));
    }
    float rpmAtTop = car->engine.currentRpm;
    std::cout << "truck: 0-30 km/h " << t30 << " s, 0-50 km/h " << t50 << " s, top " << top / kKmh
              << " km/h at " << rpmAtTop << " rpm in gear " << car->transmission.gear << "\n";
    EXPECT_GE(t30, 6.0f);
    EXPECT_LE(t30, 8.0f);
    EXPECT_GE(t50, 15.0f);
    EXPECT_LE(t50, 20.0f);
    EXPECT_GE(top / kKmh, 50.0f);
    EXPECT_LE(top / kKmh, 56.0f);
    EXPECT_LE(rpmAtTop, car->engine.maxRpm);
}

TEST_F(Figures, TruckBacksUpAtWalkingToJoggingPace) {
    build(false, {0, 0, 0});
    car->inputs.yAxis = -1;
    float fastest = 0;
    for (int i = 0; i < 500; ++i) {  // 10 s on the reverse pedal
        run(1);
        fastest = std::max(fastest, -forwardSpeed(*car));
    }
    std::cout << "truck: reverse " << fastest / kKmh << " km/h\n";
    EXPECT_EQ(car->transmission.gear, 0);
    EXPECT_GE(fastest / kKmh, 8.0f);
    EXPECT_LE(fastest / kKmh, 15.0f);
}

TEST_F(Figures, TruckTakesARightAngleCornerAtFifteenKmhInTwoToThreeSeconds) {
    build(false, {0, 0, -100});
    car->inputs.yAxis = 1;
    ASSERT_GT(timeTo(15 * kKmh, 10), 0);
    // The steering button held, the pedal worked to hold 15 km/h through the corner.
    sw::Input::setAxis("Horizontal", 1.0f, 100.0f);
    float start = yaw();
    int steps = runUntil(500, [&] {
        car->inputs.yAxis = car->speed < 15 * kKmh ? 1.0f : 0.0f;
        return turned(start, yaw()) >= 90.0f;
    });
    float t = steps * 0.02f;
    std::cout << "truck: 90 degree corner at 15 km/h in " << t << " s\n";
    ASSERT_GT(steps, 0);
    EXPECT_GE(t, 1.8f);
    EXPECT_LE(t, 3.2f);
    // It is still upright and on its wheels.
    EXPECT_GT(sw::Vector3::Dot(machine->transform().up(), sw::Vector3::up()), 0.95f);
}

TEST_F(Figures, TruckAtFullLockOnTheGovernorSkidsButStaysOnItsWheels) {
    build(false, {0, 0, -280});
    car->inputs.yAxis = 1;
    ASSERT_GT(timeTo(48 * kKmh, 40), 0);
    sw::Input::setAxis("Horizontal", 1.0f, 100.0f);
    float lowestUp = 1;
    for (int i = 0; i < 250; ++i) {
        run(1);
        lowestUp =
            std::min(lowestUp, sw::Vector3::Dot(machine->transform().up(), sw::Vector3::up()));
    }
    std::cout << "truck: full lock at 48 km/h, lowest up " << lowestUp << "\n";
    EXPECT_GT(lowestUp, 0.8f);
}

TEST_F(Figures, ExcavatorCrawlsWithItsEngineInAWorkingBandOnTheFlatAndUpASlope) {
    // On the flat for 8 s, then up a 12 degree slope that starts 13 m ahead.
    load([&](sw::Scene& s) {
        flatGround(s);
        ramp(s, 12.0f, 13.0f);
        machine = &ExcavatorBuilder::build(s, nullptr);
        machine->transform().setPosition({0, 0.05f, 0});
        machine->setTag("Vehicle");
    });
    car = machine->getComponent<CarController>();
    run(60);
    const float idle = car->engine.currentRpm;
    car->inputs.yAxis = 1;
    float flatRpm = 0, climbRpm = 0, topSpeed = 0, climbSpeed = 0;
    int flat = 0, climb = 0;
    for (int i = 0; i < 1500 && climb < 200; ++i) {
        run(1);
        float z = machine->transform().position().z, y = machine->transform().position().y;
        if (i >= 150 && z < 8.0f) {  // at its pace, before the slope
            flatRpm += car->engine.currentRpm;
            ++flat;
            topSpeed = std::max(topSpeed, car->speed);
        } else if (y > 1.0f) {  // all of it on the slope
            climbRpm += car->engine.currentRpm;
            climbSpeed += car->speed;
            ++climb;
        }
    }
    ASSERT_GT(flat, 50);
    ASSERT_EQ(climb, 200) << "it did not get up the slope";
    flatRpm /= flat;
    climbRpm /= climb;
    climbSpeed /= climb;
    std::cout << "excavator: " << topSpeed / kKmh << " km/h at " << flatRpm << " rpm on the flat, "
              << climbSpeed / kKmh << " km/h at " << climbRpm << " rpm up 12 degrees (max "
              << car->engine.maxRpm << ")\n";
    EXPECT_GT(topSpeed / kKmh, 4.0f);
    EXPECT_LT(topSpeed / kKmh, 7.0f);
    EXPECT_EQ(idle, car->engine.minRpm);
    // Working: well above idle and well below the limit, on the flat and on the climb, where
    // the geared engine lugs down a little with the machine's speed.
    for (float rpm : {flatRpm, climbRpm}) {
        EXPECT_GT(rpm, idle + 500.0f);
        EXPECT_LT(rpm, 0.8f * car->engine.maxRpm) << "the engine must not sit at its limit";
    }
}
