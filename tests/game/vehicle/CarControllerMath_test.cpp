// The drive step's arithmetic: torque split, slip, steering and brakes.

#include <gtest/gtest.h>

#include <cmath>

#include "game/vehicle/CarController.h"

using namespace game;

// Checks the drive step's calculations one at a time, with no scene or physics: torque sharing,
// wheel slip and anti-lock through static functions, steering and pedal braking on a bare
// CarController whose fields are set by hand. Tables of cases sit on either side of each
// threshold, so a changed constant or comparison shows up as a single failing row.
TEST(TorqueSplit, SharesByTheOtherEntrysSpeed) {
    struct Case {
        const char* what;
        std::vector<bool> enabled;
        std::vector<float> rpms;
        std::vector<float> expected;
    };
    // The shares fit (1 - own rpm / sum of enabled rpms) / (enabled entries - 1). For 100, 100 and
    // 200 the sum is 400, giving 0.75 / 2 = 0.375 twice and 0.5 / 2 = 0.25, which add up to the
    // whole torque.
    const std::vector<Case> cases = {
        {"faster entry gets less", {true, true}, {300, 100}, {250, 750}},
        {"signs do not matter", {true, true}, {-300, 100}, {250, 750}},
        {"below 1 rpm: even split", {true, true}, {300, 0.5f}, {500, 500}},
        {"one enabled entry gets all", {false, true, false}, {10, 20, 30}, {0, 1000, 0}},
        {"disabled entries get nothing", {true, false, true}, {300, 5, 100}, {250, 0, 750}},
        {"nothing enabled", {false, false}, {300, 100}, {0, 0}},
        {"three entries", {true, true, true}, {100, 100, 200}, {375, 375, 250}},
    };
    for (const Case& c : cases) {
        // A copy is passed because the function overwrites the speeds with their absolute values,
        // disabled entries included, as checked below.
        std::vector<float> rpms = c.rpms;
        std::vector<float> out = CarController::TorqueSplit(c.enabled, rpms, 1000.0f);
        ASSERT_EQ(out.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i], c.expected[i], 0.01f) << c.what << " entry " << i;
            EXPECT_EQ(rpms[i], std::fabs(c.rpms[i])) << c.what;
        }
    }
}

TEST(WheelSlip, HalfMetreWheelAt200RpmSlipsBelowAbout498MetresPerSecond) {
    struct Case {
        float rpm;
        float speed;
        bool slips;
    };
    // The limit fits a surface speed of 3 + 1.5 x vehicle speed. At 200 rpm the rim moves at 200 x
    // 2 pi x 0.5 / 60 = 10.47 m/s; at 4.90 m/s the limit is 10.35 and the wheel slips, at 5.00 it
    // is 10.5 and it does not.
    const Case cases[] = {{200, 4.90f, true},
                          {200, 5.00f, false},
                          {-200, 4.90f, true},
                          {50, 0.0f, false},
                          {60, 0.0f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CarController::isSlipping(0.5f, c.rpm, c.speed), c.slips)
            << c.rpm << " rpm at " << c.speed << " m/s";
    // 3 m/s of surface speed is the limit at standstill.
    EXPECT_FALSE(CarController::isSlipping(0.5f, 57.2f, 0.0f));
    // 57.4 rpm is 3.005 m/s at the rim and 57.2 rpm is 2.995, so the two checks close in on the
    // limit from both sides.
    EXPECT_TRUE(CarController::isSlipping(0.5f, 57.4f, 0.0f));
}

TEST(Steering, SpeedReducesTheAngle) {
    CarController c;
    EXPECT_FLOAT_EQ(c.steerAngle(1, 0), 400.0f);
    EXPECT_FLOAT_EQ(c.steerAngle(1, 10) * 0.1f, 5.0f);
    // The angle is proportional to the input and keeps its sign: half of the 50 at this speed, to
    // the left.
    EXPECT_FLOAT_EQ(c.steerAngle(-0.5f, 10), -25.0f);
    // At speed 10 this value turns the full-input angle of 50 into 100.
    c.speedSensitiveSteering = 30;
    EXPECT_FLOAT_EQ(c.steerAngle(1, 10), 100.0f);
}

TEST(Brakes, PedalAgainstTheDirectionOfTravelBrakes) {
    struct Case {
        float yAxis;
        int travel;  // the vehicle's direction
        float speed;
        bool brakes;
    };
    const Case cases[] = {
        {-1, 1, 5, true},     {1, -1, 5, true},
        {1, 1, 5, false},     {-1, 1, 0.2f, false},  // too slow to count as travelling
        {-0.2f, 1, 5, false},                        // too light a touch
        {-0.3f, 1, 5, true},  {0, 1, 5, false},
    };
    for (const Case& c : cases) {
        CarController car;
        car.inputs.yAxis = c.yAxis;
        // No input step runs here, so the pedal's direction has to be set by hand to agree with
        // the sign of yAxis.
        car.inputs.direction = c.yAxis > 0 ? 1.0f : (c.yAxis < 0 ? -1.0f : 0.0f);
        car.direction = c.travel;
        car.speed = c.speed;
        EXPECT_EQ(car.opposingInputBrakes(), c.brakes)
            << "yAxis " << c.yAxis << " travel " << c.travel << " at " << c.speed;
    }
}

TEST(Brakes, AntiLockReleasesWheelsBelowTwiceAndFiveTimesTheSpeed) {
    struct Case {
        bool abs;
        float speed;
        float leftRpm;
        float rightRpm;
        float left;
        float right;
    };
    const Case cases[] = {
        {true, 10, 19, 49, 0, 0},        // both below their thresholds (20 and 50)
        {true, 10, 21, 49, 7500, 0},     // left above 2x, right below 5x
        {true, 10, 21, 51, 7500, 7500},  // both above
        {true, 10, -25, -55, 7500, 7500},
        {true, 0.5f, 0, 0, 7500, 7500},  // at 0.5 m/s and below anti-lock is off
        {false, 10, 0, 0, 7500, 7500},
    };
    for (const Case& c : cases) {
        // The full torque is shared by four, 30000 / 4 = 7500 for a wheel, and each side is then
        // kept or dropped as a whole by its own threshold. Wheel speeds count by magnitude, so -25
        // passes the left limit of 20.
        auto b = CarController::wheelBrakeTorques(c.abs, c.speed, 30000, c.leftRpm, c.rightRpm);
        EXPECT_EQ(b.left, c.left) << c.leftRpm << " rpm at " << c.speed;
        EXPECT_EQ(b.right, c.right) << c.rightRpm << " rpm at " << c.speed;
    }
}
