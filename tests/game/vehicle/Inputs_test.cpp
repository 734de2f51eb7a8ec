// The per-step processing of the driver's input record.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/core/Constants.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelScript.h"

using namespace game;

namespace {

// Calls the input record's Main directly on a bare controller, with no scene or physics, and
// checks what one call makes of steering, throttle, brake and test keys. Main reads the static
// input state, the steering mode and the wheel angle, and writes its results to the record and the
// controller. As those statics outlive a test, TearDown puts them back.
struct InputStep : ::testing::Test {
    CarController car;
    void SetUp() override { sw::Input::reset(); }
    void TearDown() override {
        sw::Input::reset();
        Constants::isSteeringWheel = Constants::isSteerButton = Constants::isSteertilt = false;
        SteeringWheelScript::wheelAngle = 0;
    }
};

}  // namespace

TEST_F(InputStep, SteeringComesFromTheChosenSourceClampedToFullLock) {
    struct Case {
        const char* what;
        int mode;  // 1 wheel, 2 buttons, 3 tilt
        float wheelAngle;
        float tilt;
        float horizontal;
        float expected;
    };
    // In each row the sources that are not chosen hold values that would give another result, so
    // reading the wrong one fails. A wheel angle of 100 against a full lock of 200 gives 0.5.
    const Case cases[] = {
        {"wheel at 100 of 200", 1, 100, 0.9f, 0.3f, 0.5f},
        {"wheel at full left lock", 1, -200, 0, 0, -1},
        {"tilt", 3, 50, 0.4f, 0.3f, 0.4f},
        {"tilt past 90 degrees", 3, 0, 1.5f, 0, 1},
        {"buttons: the desktop's horizontal axis", 2, 100, 0.9f, -0.6f, -0.6f},
    };
    for (const Case& c : cases) {
        Constants::setSteerMode(c.mode);
        SteeringWheelScript::wheelAngle = c.wheelAngle;
        sw::Input::setAcceleration({c.tilt, 0, -1});
        sw::Input::setAxis("Horizontal", c.horizontal, 10.0f);
        car.inputs.Main(car);
        EXPECT_FLOAT_EQ(car.inputs.xAxis, c.expected) << c.what;
    }
}

TEST_F(InputStep, ThrottleIsClampedAndGivesTheDirection) {
    // Direction is the sign of the pedal, not its size: -0.1 already gives -1, and 2.5 is cut to
    // 1.
    const float cases[][2] = {{1, 1}, {0, 0}, {-1, -1}, {2.5f, 1}, {-0.1f, -1}};
    for (auto [y, d] : cases) {
        car.inputs.yAxis = y;
        car.inputs.Main(car);
        EXPECT_EQ(car.inputs.direction, d) << y;
        EXPECT_LE(std::fabs(car.inputs.yAxis), 1.0f);
    }
}

TEST_F(InputStep, BrakeButtonSetsTheFullBrakeEveryStep) {
    car.inputs.BreakPress = true;
    // Throttle is held too, to show that it does not keep the brake from being set.
    car.inputs.yAxis = 1;
    car.inputs.Main(car);
    EXPECT_TRUE(car.brake);
    EXPECT_EQ(car.brakeTorque, car.maxBrakeTorque);
    car.inputs.BreakPress = false;
    car.inputs.Main(car);
    EXPECT_FALSE(car.brake);
    EXPECT_EQ(car.brakeTorque, 0.0f);
}

TEST_F(InputStep, HeldTestKeysFlipAwdAndAbsEveryStep) {
    // The key stays down through several calls and each call flips the flag again. Both flags
    // start as true, so three flips leave awd false and two bring abs back to true.
    sw::Input::pressKey("Q");
    sw::Input::beginFrame(0.02f);
    for (int i = 0; i < 3; ++i)
        car.inputs.Main(car);
    EXPECT_FALSE(car.awd);  // three flips
    EXPECT_TRUE(car.abs);
    sw::Input::releaseKey("Q");
    sw::Input::pressKey("E");
    sw::Input::beginFrame(0.02f);
    for (int i = 0; i < 2; ++i)
        car.inputs.Main(car);
    EXPECT_FALSE(car.awd);
    EXPECT_TRUE(car.abs);  // two flips
}
