// The on-screen steering wheel: pointer angles, turning by dragging, its dead zone, lock and
// return to centre, and its rotation on screen.

#include <gtest/gtest.h>

#include "DrivingScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

using namespace game;

namespace {

// Turns the on-screen wheel by dragging, through its event methods and through real pointer input,
// and checks its angle, lock and return to centre. A press stores the finger's angle from screen
// up, and each drag turns the wheel by the change since the previous angle, in a direction that
// depends on the half the finger is on. Once released, the wheel runs back to zero as frames pass.
// The angles are static, so tests that need a known start set wheelAngle themselves. The centre is
// read only after the mode switch and a frame.
struct Wheel : game::test::DrivingScene {
    SteeringWheelScript* wheel = nullptr;
    sw::Vector2 c;  // the wheel's centre on screen
    void SetUp() override {
        DrivingScene::SetUp();
        Constants::setSteerMode(static_cast<int>(eSteerControlType::SteeringWheel));
        load(true);
        EventManager::SwitchSteerControlEvent.raise(eSteerControlType::SteeringWheel);
        frame();
        wheel = element("Canvas/VehicleControls/SteeringWheel/Wheel")
                    .getComponent<SteeringWheelScript>();
        c = wheel->centerPoint;
    }
    static sw::PointerEventData at(sw::Vector2 p) {
        sw::PointerEventData e;
        e.position = p;
        return e;
    }
};

}  // namespace

TEST(SteeringWheelAngle, PointerAngleIsTheUnsignedAngleFromScreenUp) {
    // Being unsigned, the angle is 90 at both 3 and 9 o'clock, so it cannot tell left from right
    // by itself. A finger exactly on the centre has no direction and gives 0.
    struct Case {
        sw::Vector2 p;
        float degrees;
    } cases[] = {{{0, 50}, 0},   {{50, 0}, 90},     {{-50, 0}, 90}, {{0, -50}, 180},
                 {{50, 50}, 45}, {{-50, -50}, 135}, {{0, 0}, 0}};
    for (const Case& k : cases)
        EXPECT_NEAR(SteeringWheelScript::pointerAngle(k.p, {0, 0}), k.degrees, 1e-3f)
            << k.p.x << "," << k.p.y;
}

TEST_F(Wheel, TheCentreIsTheMiddleOfTheImageOnScreen) {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the image.
    sw::Vector3 corners[4];
    wheel->rectT->getWorldCorners(corners);
    EXPECT_NEAR(c.x, (corners[0].x + corners[2].x) / 2, 1e-3f);
    EXPECT_NEAR(c.y, (corners[0].y + corners[2].y) / 2, 1e-3f);
    EXPECT_GT(c.x, 0.0f);
}

TEST_F(Wheel, DraggingAroundTheCentreTurnsTheWheelOnEachHalf) {
    // Towards 9 o'clock the pointer angle also grows from 0 to 90, but on the left half it counts
    // as -90. The drag back to 12 ends at x 1 to stay on the right half: the pointer angle there
    // is 0.6, and 0.6 - 90 gives -89.4.
    struct Case {
        const char* name;
        sw::Vector2 from, to;
        float angle;
    } cases[] = {
        {"12 to 3 o'clock", {0, 100}, {100, 0}, 90},
        {"12 to 9 o'clock", {0, 100}, {-100, 0}, -90},
        {"3 back to 12 o'clock", {100, 0}, {1, 100}, -89.4f},
        {"within the dead zone", {0, 100}, {15, 0}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The angle is static and would carry over from the previous case.
        SteeringWheelScript::wheelAngle = 0;
        wheel->PressEvent(at(c + k.from));
        EXPECT_TRUE(wheel->wheelBeingHeld);
        wheel->DragEvent(at(c + k.to));
        EXPECT_NEAR(SteeringWheelScript::wheelAngle, k.angle, 0.1f);
        // The previous angle follows the finger also inside the dead zone.
        EXPECT_NEAR(SteeringWheelScript::wheelPrevAngle,
                    SteeringWheelScript::pointerAngle(c + k.to, c), 1e-3f);
        wheel->ReleaseEvent(at(c + k.to));
        EXPECT_FALSE(wheel->wheelBeingHeld);
    }
}

TEST_F(Wheel, TheWheelStopsAtItsLock) {
    wheel->PressEvent(at(c + sw::Vector2{0, 100}));
    // Round and round on the right half: 12 to 6 o'clock, lift, again.
    for (int i = 0; i < 3; ++i) {
        // Pressing again moves the previous angle back to the top without turning the wheel back.
        // Each round then adds about 179 degrees, some 537 in all without a lock.
        wheel->PressEvent(at(c + sw::Vector2{1, 100}));
        wheel->DragEvent(at(c + sw::Vector2{100, 0}));
        wheel->DragEvent(at(c + sw::Vector2{1, -100}));
    }
    EXPECT_EQ(SteeringWheelScript::wheelAngle, SteeringWheelScript::maximumSteeringAngle);
}

TEST_F(Wheel, AFingerOnTheScreenTurnsTheWheelThroughItsEventTrigger) {
    int h = sw::Input::pointerDown(c + sw::Vector2{0, 100});
    frame();
    // Two moves of 45 degrees, each with its own frame, so the turn has to add up over several
    // drags.
    sw::Input::pointerMove(h, c + sw::Vector2{70, 70});
    frame();
    sw::Input::pointerMove(h, c + sw::Vector2{100, 0});
    frame();
    EXPECT_TRUE(wheel->wheelBeingHeld);
    EXPECT_NEAR(SteeringWheelScript::wheelAngle, 90.0f, 0.5f);
    // While held it stays; the image turns clockwise for a right turn.
    frames(10);
    EXPECT_NEAR(SteeringWheelScript::wheelAngle, 90.0f, 0.5f);
    // A right turn is a negative rotation about z, and -90 reads back as 270.
    EXPECT_NEAR(wheel->rectT->transform().localEulerAngles().z, 270.0f, 0.5f);
    sw::Input::pointerUp(h);
    frame();
    EXPECT_FALSE(wheel->wheelBeingHeld);
}

TEST_F(Wheel, AReleasedWheelReturnsToCentreAtItsSpeed) {
    SteeringWheelScript::wheelAngle = 150.0f;
    engine.runFrames(25, 0.02f);  // 0.5 s at 200 degrees per second
    EXPECT_NEAR(SteeringWheelScript::wheelAngle, 50.0f, 0.01f);
    // 13 more frames are worth 52 degrees with only 50 left, so the last one has to stop at 0 and
    // not run on to -2.
    engine.runFrames(13, 0.02f);  // 0.76 s in all
    EXPECT_EQ(SteeringWheelScript::wheelAngle, 0.0f);

    SteeringWheelScript::wheelAngle = -30.0f;
    // 0.2 s is worth 40 degrees against the 30 to go, so the wheel arrives early and has to stay
    // at centre, this time coming from the left.
    engine.runFrames(10, 0.02f);
    EXPECT_EQ(SteeringWheelScript::wheelAngle, 0.0f);  // no overshoot past centre
}
