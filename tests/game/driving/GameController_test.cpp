// The driving buttons' handlers and the vehicle's processing of what they write.

#include <gtest/gtest.h>

#include <vector>

#include "DrivingScene.h"
#include "engine/input/Input.h"
#include "game/vehicle/GameController.h"

using namespace game;

namespace {

// Drives a truck through the GameController's button handlers, called directly rather than through
// on-screen buttons. A handler writes into the inputs of the vehicle last announced by
// SwitchVehicleControlsEvent, so a test has to activate a truck before its presses count. Some
// cases read the inputs straight after the call; others run frames first, so that the vehicle's
// own step turns them into direction, brake torque or steering. The steer mode and the wheel's
// angle are static and shared, while the inputs belong to one truck.
struct Handlers : game::test::DrivingScene {
    GameController* gc = nullptr;
    void SetUp() override {
        DrivingScene::SetUp();
        load(false, [this](sw::Scene& s) {
            gc = &s.createObject("GameController").addComponent<GameController>();
        });
    }
    // The controller must take the new vehicle while the event is being raised, because tests
    // press buttons right after this without running a frame.
    void activate(CarController& car) {
        EventManager::SwitchVehicleControlsEvent.raise(&car.gameObject());
    }
};

// The handlers by name, so cases can list them.
enum class Press { Race, RaceUp, Reverse, ReverseUp, Brake, BrakeUp, Left, Right, TurnUp };

// Each case returns, so none falls into the next. An enumerator added to Press needs a case here
// too, otherwise its press silently does nothing.
void call(GameController& gc, Press p) {
    switch (p) {
        case Press::Race:
            return gc.RacePressed();
        case Press::RaceUp:
            return gc.RaceRelease();
        case Press::Reverse:
            return gc.ReversePressed();
        case Press::ReverseUp:
            return gc.ReverseRelease();
        case Press::Brake:
            return gc.BreakPressed();
        case Press::BrakeUp:
            return gc.BreakReleased();
        case Press::Left:
            return gc.LeftTurn();
        case Press::Right:
            return gc.RightTurn();
        case Press::TurnUp:
            return gc.Turnreleased();
    }
}

}  // namespace

TEST_F(Handlers, EachHandlerWritesItsFieldAndTheLastOneWins) {
    activate(*truck);
    struct Case {
        const char* name;
        std::vector<Press> presses;
        float yAxis;
        float xAxis;
        bool brake;
    };
    using P = Press;
    // Throttle and reverse share yAxis, and no press is remembered: throttle, reverse, reverse
    // released goes 1, -1, 0 although the throttle was never let go. The turns share xAxis in the
    // same way, so left then right ends at 1 and does not cancel out to 0.
    const Case cases[] = {
        {"throttle", {P::Race}, 1, 0, false},
        {"throttle released", {P::Race, P::RaceUp}, 0, 0, false},
        {"reverse", {P::Reverse}, -1, 0, false},
        {"throttle, reverse, reverse released", {P::Race, P::Reverse, P::ReverseUp}, 0, 0, false},
        {"reverse, throttle", {P::Reverse, P::Race}, 1, 0, false},
        {"brake", {P::Brake}, 0, 0, true},
        {"brake released", {P::Brake, P::BrakeUp}, 0, 0, false},
        {"left", {P::Left}, 0, -1, false},
        {"right", {P::Right}, 0, 1, false},
        {"left, right", {P::Left, P::Right}, 0, 1, false},
        {"right, released", {P::Right, P::TurnUp}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One truck serves all cases. Without the reset, the 1 left in yAxis by "reverse,
        // throttle" would fail the "brake" case.
        truck->inputs = Inputs{};
        for (Press p : c.presses)
            call(*gc, p);
        EXPECT_EQ(truck->inputs.yAxis, c.yAxis);
        EXPECT_EQ(truck->inputs.xAxis, c.xAxis);
        EXPECT_EQ(truck->inputs.BreakPress, c.brake);
    }
}

TEST_F(Handlers, PressesBeforeAnyActivationAreIgnoredAndTheNewestVehicleIsAddressed) {
    gc->RacePressed();
    gc->BreakPressed();
    EXPECT_EQ(truck->inputs.yAxis, 0.0f);
    EXPECT_FALSE(truck->inputs.BreakPress);

    sw::GameObject& second = DumpTruckBuilder::build(*scene, nullptr);
    second.transform().setPosition({10, 0, 0});
    activate(*truck);
    // Raised second, so this truck replaces the first as the target: the reverse press gives -1
    // here and leaves the other at 0.
    activate(*second.getComponent<CarController>());
    gc->ReversePressed();
    EXPECT_EQ(truck->inputs.yAxis, 0.0f);
    EXPECT_EQ(second.getComponent<CarController>()->inputs.yAxis, -1.0f);
}

TEST_F(Handlers, ThrottleGivesDirectionFromTheNextStepAndReleaseClearsIt) {
    activate(*truck);
    gc->RacePressed();
    // The direction is set in the vehicle's step and not by the handler, hence a frame after each
    // press or release before it is read.
    frame();
    EXPECT_EQ(truck->inputs.yAxis, 1.0f);
    EXPECT_EQ(truck->inputs.direction, 1.0f);
    gc->RaceRelease();
    frame();
    EXPECT_EQ(truck->inputs.direction, 0.0f);
    gc->ReversePressed();
    frame();
    EXPECT_EQ(truck->inputs.direction, -1.0f);
}

TEST_F(Handlers, AHeldBrakeGivesFullBrakeTorqueInEveryStepWhateverElseIsPressed) {
    activate(*truck);
    gc->BreakPressed();
    for (Press p : {Press::Race, Press::Reverse, Press::RaceUp, Press::Left, Press::TurnUp}) {
        call(*gc, p);
        // Several steps per press, since a brake that held only in the step after a press would
        // pass with one.
        for (int step = 0; step < 3; ++step) {
            frame();
            ASSERT_TRUE(truck->brake);
            ASSERT_EQ(truck->brakeTorque, truck->maxBrakeTorque);
        }
    }
    gc->BreakReleased();
    gc->RaceRelease();
    // The torque is worked out in the vehicle's step, so the release shows only after a frame.
    frame();
    EXPECT_FALSE(truck->brake);
    EXPECT_EQ(truck->brakeTorque, 0.0f);
}

TEST_F(Handlers, InWheelModeTheWheelAngleIsTheSteeringInput) {
    activate(*truck);
    Constants::setSteerMode(static_cast<int>(eSteerControlType::SteeringWheel));
    // The angle is taken as a share of this lock, sign kept: 100 of 200 gives 0.5, and -50 gives
    // -0.25.
    SteeringWheelScript::maximumSteeringAngle = 200.0f;
    struct Case {
        float wheelAngle;
        float xAxis;
    } cases[] = {{100, 0.5f}, {-200, -1.0f}, {0, 0.0f}, {-50, -0.25f}};
    // RightTurn alone would leave xAxis at 1, a value no case expects, so a pass shows that the
    // wheel's angle replaced it during the step.
    for (const Case& c : cases) {
        SteeringWheelScript::wheelAngle = c.wheelAngle;
        gc->RightTurn();  // the buttons do not count in this mode
        frame();
        EXPECT_FLOAT_EQ(truck->inputs.xAxis, c.xAxis) << c.wheelAngle;
    }
}

// The buttons steer through the vehicle's input step, on a desktop too, and leave the
// on-screen joysticks' "Horizontal" axis alone: the excavator's bucket reads that axis, and a
// turn of the driving buttons must not tip it.
TEST_F(Handlers, TheSteeringButtonsSteerWithoutMovingTheJoysticksAxis) {
    activate(*truck);
    gc->LeftTurn();
    for (int step = 0; step < 3; ++step) {
        // The step has to keep the button's -1; if it took the resting "Horizontal" axis instead,
        // xAxis would fall back to 0.
        frame();
        ASSERT_EQ(truck->inputs.xAxis, -1.0f);
        ASSERT_EQ(sw::Input::getVirtualAxis("Horizontal"), 0.0f);
    }
    gc->Turnreleased();
    frame();
    EXPECT_EQ(truck->inputs.xAxis, 0.0f);
}

TEST_F(Handlers, RestartLoadsTheSceneAgain) {
    activate(*truck);
    // Leaves yAxis at 1 on the old truck, so the 0 read at the end has to come from a newly built
    // one.
    gc->RacePressed();
    gc->Restart();
    frame();  // the load happens at the end of the frame that asked
    // Everything below is looked up from the scene active now, because pointers taken before the
    // frame may belong to the scene that was replaced.
    sw::Scene* after = engine.scenes().activeScene();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->buildIndex(), 0);
    EXPECT_NE(after->find("GameController"), nullptr);
    // A fresh level: the new truck has no input yet.
    auto* car = after->find("DumpTruck")->getComponent<CarController>();
    EXPECT_EQ(car->inputs.yAxis, 0.0f);
}
