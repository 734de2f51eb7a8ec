/*
 * Drives the static Input class through SDL events built by hand and through its own synthetic
 * calls, then checks what the queries report. The tests follow one path: feed events, call frame()
 * to start the next input frame, then read the state. Edges and touch phases belong to a single
 * frame, so the number of frame() calls between two checks is part of what is tested. Input's
 * state outlives a test, hence the resets around them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"

using namespace sw;

namespace {

// The expected positions depend on the 1280 x 720 screen and the point scale of 1 set here.
// Resetting on both sides keeps held keys, touches and axis values from leaking between tests.
struct InputTest : ::testing::Test {
    InputTest() {
        Screen::setSize(1280, 720);
        Input::setPointScale(1.0f);
        Input::reset();
    }
    ~InputTest() override { Input::reset(); }

    // The time step matters to the axis ramps and the timed override; for edges and phases the
    // call alone counts.
    static void frame(float dt = 0.02f) { Input::beginFrame(dt); }

    static SDL_Event key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // `which` tells a real mouse (0 here) from the mouse events SDL derives from touches, which
    // carry SDL_TOUCH_MOUSEID. Coordinates are window pixels with y pointing down.
    static SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y pointing down, unlike
    // the pixels of mouse events.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

}  // namespace

TEST_F(InputTest, KeyEdgesLastOneFrameAndHoldBetweenThem) {
    Input::handleEvent(key(SDLK_w, true));
    frame();
    EXPECT_TRUE(Input::getKeyDown("W"));
    EXPECT_TRUE(Input::getKey("W"));
    EXPECT_TRUE(Input::getKey("w"));                         // SDL's names are case-insensitive
    Input::handleEvent(key(SDLK_w, true, /*repeat=*/true));  // auto-repeat is not a new press
    frame();
    EXPECT_FALSE(Input::getKeyDown("W"));
    EXPECT_TRUE(Input::getKey("W"));
    Input::handleEvent(key(SDLK_w, false));
    frame();
    EXPECT_TRUE(Input::getKeyUp("W"));
    EXPECT_FALSE(Input::getKey("W"));
    frame();
    EXPECT_FALSE(Input::getKeyUp("W"));
}

TEST_F(InputTest, TapBetweenTwoFramesIsSeenDownThenUp) {
    Input::handleEvent(key(SDLK_SPACE, true));
    // Press and release both arrive before the frame starts. The release must be held back one
    // frame, or the tap would be lost to code that polls once per frame.
    Input::handleEvent(key(SDLK_SPACE, false));
    frame();
    EXPECT_TRUE(Input::getKeyDown("Space"));
    EXPECT_TRUE(Input::getKey("Space"));
    frame();
    EXPECT_TRUE(Input::getKeyUp("Space"));
    EXPECT_FALSE(Input::getKey("Space"));
}

TEST_F(InputTest, KeyNamesResolveAsSdlSpellsThem) {
    struct Case {
        const char* name;
        SDL_Keycode key;
    };
    for (Case c : {Case{"W", SDLK_w}, Case{"Space", SDLK_SPACE}, Case{"Escape", SDLK_ESCAPE},
                   Case{"Up", SDLK_UP}, Case{"Left Shift", SDLK_LSHIFT}, Case{"Q", SDLK_q}}) {
        Input::reset();
        ASSERT_TRUE(Input::pressKey(c.name)) << c.name;
        frame();
        // Looking the key up by its code, not by the name again, proves that the name led to that
        // very key.
        EXPECT_TRUE(Input::getKey(c.key)) << c.name;
    }
    EXPECT_FALSE(Input::pressKey("NoSuchKey"));
}

TEST_F(InputTest, PhoneBackButtonIsTheEscapeKey) {
    Input::handleEvent(key(SDLK_AC_BACK, true));
    frame();
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::getKey("Escape"));
}

TEST_F(InputTest, HorizontalAxisRampsSnapsOnReversalAndFallsBack) {
    Input::pressKey("Right");
    for (int i = 0; i < 5; ++i)
        frame(0.02f);  // 3 units/s for 0.1 s
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.3f, 1e-4f);
    // The raw axis skips the ramp and jumps straight to the full value.
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    Input::releaseKey("Right");
    Input::pressKey("A");  // the opposite direction starts from 0, not from 0.3
    frame(0.02f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.06f, 1e-4f);
    // With no key held the axis returns to 0 at the same 3 units/s: -0.06 + 3 * 0.01 = -0.03.
    Input::releaseKey("A");
    frame(0.01f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.03f, 1e-4f);
    // A whole second would carry the axis 3 units, so it has to stop at 0 rather than overshoot.
    frame(1.0f);
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, AxisSourcesCombineByLargestMagnitudeAndOverridesWin) {
    // Just the addresses are used, as two distinct owners of a virtual axis; the values play no
    // part.
    int joystick = 0, other = 0;
    Input::setVirtualAxis(&joystick, "Vertical", 0.4f);
    Input::setVirtualAxis(&other, "Vertical", -0.7f);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -0.7f);
    Input::pressKey("W");
    // One second at 3 units/s is more than enough, so the key axis ends clamped at 1 and beats
    // -0.7.
    for (int i = 0; i < 20; ++i)
        frame(0.05f);  // key axis at 1
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1.0f);
    Input::clearVirtualAxes(&other);
    Input::releaseKey("W");
    for (int i = 0; i < 20; ++i)
        frame(0.05f);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.4f);

    // The override wins although 0.4 from the joystick is larger in magnitude.
    Input::setAxis("Vertical", -0.25f, 0.05f);
    frame(0.02f);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -0.25f);
    frame(0.02f);
    frame(0.02f);  // 0.06 s > 0.05 s: the override is over
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.4f);
}

TEST_F(InputTest, MouseIsOneFingerWithPhasesAndYUpPositions) {
    Input::handleEvent(mouseButton(true, 100, 20));
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_TRUE(t.isMouse);
    // 720 - 20 = 700.
    EXPECT_EQ(t.position, (Vector2{100, 700}));  // y counted from the bottom
    EXPECT_TRUE(Input::getMouseButtonDown(0));

    Input::handleEvent(mouseMotion(110, 30));
    frame();
    t = Input::getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The pointer went 10 pixels down the window, which is -10 with y counted upwards.
    EXPECT_EQ(t.deltaPosition, (Vector2{10, -10}));
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);

    Input::handleEvent(mouseButton(false, 110, 30));
    frame();
    // A lifted touch stays listed for one frame so that its Ended phase can be seen.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Moving without a button is no finger, only the pointer position.
    Input::handleEvent(mouseMotion(300, 320));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), (Vector3{300, 400, 0}));
}

TEST_F(InputTest, FingersGetSmallIdsAndTouchMouseEventsAreNotCountedTwice) {
    Input::handleEvent(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    Input::handleEvent(mouseButton(true, 320, 360, SDL_TOUCH_MOUSEID));  // SDL's echo
    Input::handleEvent(finger(SDL_FINGERDOWN, 9002, 0.75f, 0.25f));
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    // x = 0.75 * 1280 = 960 and y = (1 - 0.25) * 720 = 540.
    EXPECT_EQ(Input::getTouch(1).position, (Vector2{960, 540}));
    Input::handleEvent(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    // The first frame reports the finger as Ended and the second drops it, which frees id 0 for
    // finger 9003.
    frame();
    frame();
    Input::handleEvent(finger(SDL_FINGERDOWN, 9003, 0.5f, 0.5f));
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The lifted finger's id is free again.
    EXPECT_NE(Input::findTouch(0), nullptr);
    EXPECT_EQ(Input::findTouch(0)->phase, TouchPhase::Began);
    // Finger 9002 keeps id 1 although the one before it was lifted.
    EXPECT_EQ(Input::findTouch(1)->phase, TouchPhase::Stationary);
}

TEST_F(InputTest, SyntheticPointerTapIsSeenForOneFrameThenLifted) {
    int h = Input::pointerDown({50, 60});
    // A move before the first frame is folded into the Began touch, which therefore appears at x =
    // 70. These positions already count y from the bottom, so 60 stays 60.
    Input::pointerMove(h, {70, 60});
    Input::pointerUp(h);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).position, (Vector2{70, 60}));
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScrollWheelGivesATenthPerNotch) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.preciseY = 1.0f;
    Input::handleEvent(e);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.1f);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, AccelerationIsEmulatedAsSidewaysTiltFromTheKeys) {
    EXPECT_EQ(Input::acceleration(), (Vector3{0, 0, -1}));  // lying flat
    Input::pressKey("Left");
    for (int i = 0; i < 10; ++i)
        frame(0.1f);
    Vector3 a = Input::acceleration();
    // The key axis has ramped to -1, a full tilt to the left that leaves nothing of gravity on the
    // other axes.
    EXPECT_FLOAT_EQ(a.x, -1.0f);
    EXPECT_NEAR(a.magnitude(), 1.0f, 1e-5f);  // still one g
    // A value set explicitly replaces the emulated one at once, without a new frame and with Left
    // still held.
    Input::setAcceleration({0.5f, -0.8f, 0.1f});
    EXPECT_EQ(Input::acceleration(), (Vector3{0.5f, -0.8f, 0.1f}));
}

TEST_F(InputTest, LostFocusReleasesHeldKeys) {
    Input::pressKey("D");
    frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up event is sent: losing focus must itself release D, including the up edge.
    Input::handleEvent(e);
    frame();
    EXPECT_FALSE(Input::getKey("D"));
    EXPECT_TRUE(Input::getKeyUp("D"));
}
