// The excavator's work-mode joysticks: a finger on an arrow holds the joystick fully that
// way, the keys move the same knobs visibly, and the axes they publish stay apart from the
// keyboard's driving axes.

#include <gtest/gtest.h>

#include "../../engine/ui/UiTestScene.h"
#include "engine/ui/Joystick.h"
#include "game/tools/ExcavatorToolPanel.h"

using namespace game;

namespace {

// Builds the tool panel in a test canvas and works it by simulated fingers and keys, checking both
// the virtual axis each joystick publishes and where its knob sits. Input goes in through
// sw::Input, frames let the joysticks act on it, and the results come back out through sw::Input
// and the knob's anchored position. One table of directions drives the finger and key tests, so
// both ways of working a joystick are held to the same axis and sign. Input set by a test has to
// be followed by frames before it is read.
struct ToolPanel : ::testing::Test {
    sw::test::UiTestScene ui;
    sw::GameObject* container = nullptr;

    void SetUp() override {
        sw::Canvas& canvas = ui.canvas();
        container = &ui.scene->createObject("ExcavatorTool", &canvas.gameObject());
        sw::RectTransform::of(*container).stretchToParent();
        ExcavatorToolPanel::build(*container);
        ui.frame();
    }
    sw::GameObject& at(const char* path) {
        sw::Transform* t = container->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        // A missing path fails the test above, and the container stands in so that there is still
        // an object to return a reference to.
        return t ? t->gameObject() : *container;
    }
    sw::Joystick& stick(const char* name) { return *at(name).getComponent<sw::Joystick>(); }
    sw::Vector2 knob(const char* name) {
        return stick(name).knob()->rectTransform().anchoredPosition;
    }
    sw::Vector2 centreOf(const char* path) {
        return sw::RectTransform::of(at(path)).screenCenter();
    }
};

struct Way {
    const char* joystick;
    const char* arrow;
    const char* key;
    const char* axis;
    float value;
};
// The left joystick publishes the axes ending in 1. The right one uses the plain names, which the
// keyboard's driving axes share; only getVirtualAxis and getAxis tell the two apart.
const Way kWays[] = {
    {"LeftJoystick", "Up", "I", "Vertical1", 1},
    {"LeftJoystick", "Down", "K", "Vertical1", -1},
    {"LeftJoystick", "Left", "J", "Horizontal1", -1},
    {"LeftJoystick", "Right", "L", "Horizontal1", 1},
    {"RightJoystick", "Up", "Y", "Vertical", 1},
    {"RightJoystick", "Down", "H", "Vertical", -1},
    {"RightJoystick", "Left", "U", "Horizontal", -1},
    {"RightJoystick", "Right", "O", "Horizontal", 1},
};

}  // namespace

TEST_F(ToolPanel, PressingAnArrowHoldsItsJoystickFullyThatWayUntilReleased) {
    for (const Way& w : kWays) {
        SCOPED_TRACE(std::string(w.joystick) + "/" + w.arrow);
        std::string path = std::string(w.joystick) + "/" + w.arrow;
        // The returned id names this finger and is needed to lift the same one later.
        int finger = sw::Input::pointerDown(centreOf(path.c_str()));
        ui.frame();
        ui.frame();
        // The tolerance is wider than for keys because the value comes from where the finger
        // lands, the centre of the arrow, and not from a fixed full deflection.
        EXPECT_NEAR(sw::Input::getVirtualAxis(w.axis), w.value, 0.02f);
        EXPECT_TRUE(stick(w.joystick).isHeld());
        sw::Input::pointerUp(finger);
        ui.frame();
        ui.frame();
        EXPECT_EQ(sw::Input::getVirtualAxis(w.axis), 0.0f);
    }
}

TEST_F(ToolPanel, KeysMoveTheSameKnobsVisiblyAndRecentreThemOnRelease) {
    for (const Way& w : kWays) {
        SCOPED_TRACE(w.key);
        sw::Input::pressKey(w.key);
        ui.frame();
        ui.frame();
        EXPECT_NEAR(sw::Input::getVirtualAxis(w.axis), w.value, 1e-4f);
        sw::Vector2 k = knob(w.joystick);
        // The prefix also matches Vertical1, so both joysticks' up and down rows read the knob's
        // y.
        float along = std::string(w.axis).starts_with("Vertical") ? k.y : k.x;
        // Multiplying by the sign lets one check serve both directions: a knob at y = -60 for a
        // Down key gives -60 x -1 = 60.
        EXPECT_GT(along * w.value, 50.0f);  // the knob sits out towards the key's side
        sw::Input::releaseKey(w.key);
        ui.frame();
        ui.frame();
        EXPECT_EQ(sw::Input::getVirtualAxis(w.axis), 0.0f);
        EXPECT_EQ(knob(w.joystick).magnitude(), 0.0f);
    }
}

TEST_F(ToolPanel, AFingerOnTheJoystickHasTheSayOverItsKeys) {
    int finger = sw::Input::pointerDown(centreOf("LeftJoystick/Down"));
    ui.frame();
    sw::Input::pressKey("I");
    ui.frame();
    ui.frame();
    EXPECT_NEAR(sw::Input::getVirtualAxis("Vertical1"), -1.0f, 0.02f);
    sw::Input::releaseKey("I");
    sw::Input::pointerUp(finger);
    ui.frame();
}

TEST_F(ToolPanel, TheBucketAxisAndTheKeyboardSteeringAxisStayApart) {
    // Steering keys: the driving axis moves, the bucket's joystick does not.
    sw::Input::pressKey("Right");
    for (int i = 0; i < 30; ++i)
        ui.frame();
    // The driving axis is given 30 frames to build up, hence a bound and not an exact 1.
    EXPECT_GT(sw::Input::getAxis("Horizontal"), 0.9f);
    EXPECT_EQ(sw::Input::getVirtualAxis("Horizontal"), 0.0f);
    EXPECT_EQ(knob("RightJoystick").magnitude(), 0.0f);
    sw::Input::releaseKey("Right");
    // None of the tool keys is a driving key.
    for (const Way& w : kWays)
        for (const char* driving : {"W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space"})
            EXPECT_NE(std::string(w.key), driving);
}

TEST_F(ToolPanel, HiddenJoysticksPublishNothing) {
    sw::Input::pressKey("L");
    ui.frame();
    ui.frame();
    ASSERT_NEAR(sw::Input::getVirtualAxis("Horizontal1"), 1.0f, 1e-4f);
    // L stays down while the panel is hidden, so the axis must fall to zero because the joystick
    // is inactive and not because of a release.
    container->setActive(false);
    ui.frame();
    EXPECT_EQ(sw::Input::getVirtualAxis("Horizontal1"), 0.0f);
    sw::Input::releaseKey("L");
}
