// The on-screen driving controls as the gameplay scene builds them: fingers, keys and a
// gamepad all press the same elements, which drive the active vehicle through its handlers.

#include <gtest/gtest.h>

#include "DrivingScene.h"
#include "engine/ui/Button.h"

using namespace game;

namespace {

// Loads the scene with its controls and then announces the truck as the vehicle to drive. The
// order matters, because truck is null until load has run the scene builder.
struct Controls : game::test::DrivingScene {
    void SetUp() override {
        DrivingScene::SetUp();
        load(true);
        EventManager::SwitchVehicleControlsEvent.raise(&truck->gameObject());
    }
    bool pressedLook(const char* path) {
        return element(path).getComponent<sw::Button>()->isPressed();
    }
};

// Paths run from the canvas down through the objects that DrivingControls::build creates, so
// renaming or moving one of those objects means changing its path here.
constexpr const char* kRace = "Canvas/VehicleControls/Race";
constexpr const char* kReverse = "Canvas/VehicleControls/Reverse";
constexpr const char* kBrake = "Canvas/VehicleControls/Break";
constexpr const char* kLeft = "Canvas/VehicleControls/SteerButtons/Left";
constexpr const char* kRight = "Canvas/VehicleControls/SteerButtons/Right";

}  // namespace

TEST_F(Controls, AFingerHoldingAControlDrivesUntilItLifts) {
    struct Case {
        const char* path;
        float yAxis;
        bool brake;
        float xAxis;
    } cases[] = {{kRace, 1, false, 0},
                 {kReverse, -1, false, 0},
                 {kBrake, 0, true, 0},
                 {kLeft, 0, false, -1},
                 {kRight, 0, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // pointerDown returns the finger's number, which pointerUp needs later to lift the same
        // finger. The press reaches the button during the next frame.
        int finger = sw::Input::pointerDown(centreOf(c.path));
        frame();
        // Read before the vehicle's next step, which takes the desktop's axis into account.
        EXPECT_EQ(truck->inputs.yAxis, c.yAxis);
        EXPECT_EQ(truck->inputs.BreakPress, c.brake);
        // Steering is compared for the two steering buttons and skipped for the pedals, whose rows
        // hold 0.
        if (c.xAxis != 0) {
            EXPECT_EQ(truck->inputs.xAxis, c.xAxis);
        }
        EXPECT_TRUE(pressedLook(c.path));
        // No new input is sent during these frames, so the pedal value has to persist just because
        // the finger stays down.
        frames(5);
        EXPECT_EQ(truck->inputs.yAxis, c.yAxis);
        sw::Input::pointerUp(finger);
        frame();
        EXPECT_EQ(truck->inputs.yAxis, 0.0f);
        EXPECT_FALSE(truck->inputs.BreakPress);
        EXPECT_FALSE(pressedLook(c.path));
    }
}

TEST_F(Controls, TheSteeringButtonsSteerTheVehicle) {
    struct Case {
        const char* path;
        float xAxis;
    } cases[] = {{kLeft, -1}, {kRight, 1}};
    for (const Case& c : cases) {
        int finger = sw::Input::pointerDown(centreOf(c.path));
        // Unlike the test above, this one reads the steering after several vehicle steps, so the
        // button's value must survive them. After the finger lifts it has to be exactly 0, with no
        // slow return.
        frames(3);
        EXPECT_EQ(truck->inputs.xAxis, c.xAxis) << c.path;
        sw::Input::pointerUp(finger);
        frames(2);
        EXPECT_EQ(truck->inputs.xAxis, 0.0f) << c.path;
    }
}

TEST_F(Controls, KeysPressTheSameButtons) {
    struct Case {
        const char* key;
        const char* path;
        float yAxis;
        // W and Up share one button, as do S and Down. The rows for A and D expect the pressed
        // look and untouched pedals; the steering value itself is not compared here.
        bool brake;
    } cases[] = {{"W", kRace, 1, false},     {"Up", kRace, 1, false},
                 {"S", kReverse, -1, false}, {"Down", kReverse, -1, false},
                 {"Space", kBrake, 0, true}, {"A", kLeft, 0, false},
                 {"D", kRight, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        sw::Input::pressKey(c.key);
        frames(2);
        EXPECT_TRUE(pressedLook(c.path));
        EXPECT_EQ(truck->inputs.yAxis, c.yAxis);
        EXPECT_EQ(truck->inputs.BreakPress, c.brake);
        sw::Input::releaseKey(c.key);
        frames(2);
        EXPECT_FALSE(pressedLook(c.path));
        EXPECT_EQ(truck->inputs.yAxis, 0.0f);
        EXPECT_FALSE(truck->inputs.BreakPress);
    }
}

TEST_F(Controls, WorkModeHidesTheDrivingControlsAndLetsGoOfHeldKeys) {
    sw::Input::pressKey("W");
    frames(2);
    // Without a vehicle that is really being driven, the zero expected after the switch would
    // prove nothing, so the test stops here if W had no effect.
    ASSERT_EQ(truck->inputs.yAxis, 1.0f);
    EventManager::SwitchToolControlsEvent.raise(true);
    frames(2);
    EXPECT_FALSE(controls->activeSelf());
    // W is still down at this point. Hiding the controls has to clear the input itself, or the
    // vehicle would keep accelerating with no button left to release.
    EXPECT_EQ(truck->inputs.yAxis, 0.0f);
    // The camera button stays.
    EXPECT_TRUE(element("Canvas/CameraButton").activeInHierarchy());
    // The key goes up while its button is hidden, and showing the controls again must not bring
    // the old press back.
    sw::Input::releaseKey("W");
    EventManager::SwitchToolControlsEvent.raise(false);
    frames(2);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_EQ(truck->inputs.yAxis, 0.0f);
}

TEST_F(Controls, TheSteeringModeShowsItsControls) {
    struct Case {
        eSteerControlType mode;
        bool buttons, wheel;
    } cases[] = {{eSteerControlType::SteeringWheel, false, true},
                 {eSteerControlType::SteeringTilt, false, false},
                 {eSteerControlType::SteeringButton, true, false}};
    // The references are taken once and used for all modes, which works because a mode change
    // switches these objects on or off and does not rebuild them.
    sw::GameObject& buttons = *controls->child("SteerButtons");
    sw::GameObject& wheel = *controls->child("SteeringWheel");
    // Before a choice the buttons steer.
    EXPECT_TRUE(buttons.activeSelf());
    EXPECT_FALSE(wheel.activeSelf());
    for (const Case& c : cases) {
        EventManager::SwitchSteerControlEvent.raise(c.mode);
        EXPECT_EQ(buttons.activeSelf(), c.buttons);
        EXPECT_EQ(wheel.activeSelf(), c.wheel);
    }
}

TEST_F(Controls, TheCameraButtonCyclesTheViewsAndTheOrbitJoystickShowsInTheOrbitView) {
    sw::GameObject& joystick = *element("Canvas").child("OrbitJoystick");
    EXPECT_FALSE(joystick.activeSelf());
    // The view starts at 0, so three clicks give 1, 2 and then 0 again. The joystick must appear
    // at 2 and be gone after the wrap.
    const int expected[] = {1, 2, 0};
    for (int view : expected) {
        int finger = sw::Input::pointerDown(centreOf("Canvas/CameraButton"));
        frame();
        sw::Input::pointerUp(finger);
        frames(2);
        EXPECT_EQ(rig->count, view);
        EXPECT_EQ(joystick.activeSelf(), view == 2);
    }
    // The key C clicks it too.
    sw::Input::pressKey("C");
    frames(2);
    sw::Input::releaseKey("C");
    // The clicks above ended at view 0, so one press of C leads to 1.
    EXPECT_EQ(rig->count, 1);
}
