#pragma once
// Keyboard, mouse, touch, gamepad and accelerometer state of the current frame, read anywhere
// on the main thread through static calls (game code asks Input::getKeyDown("Space")).
//
// Feeding: the window layer passes every SDL_Event to handleEvent(); the engine calls
// beginFrame() once at the start of each frame, which applies the events that arrived since
// the previous frame. A key (or button, or finger) that went down and up between two frames is
// seen as down in one frame and released in the next, so no press is ever lost.
//
// Screen positions are pixels of Screen (origin bottom-left, y up). The mouse acts as one
// finger while its left button is held, so touch-driven code works on a desktop.
//
// Named axes, read with getAxis(name), combine several sources:
//   - keyboard axes "Horizontal" (Left/Right, A/D) and "Vertical" (Down/Up, S/W), smoothed
//     towards the keys' target at 3 units per second and back to 0 at 3 units per second,
//     snapping to 0 first when the opposite key is pressed;
//   - gamepad sticks: left stick "Horizontal"/"Vertical", right stick "Horizontal2"/
//     "Vertical2" (dead zone 0.19, up positive), as gamepadAxis() reads them;
//   - virtual axes published by on-screen joysticks (setVirtualAxis), any name;
//   - "Mouse X", "Mouse Y" (pointer movement this frame x 0.1) and "Mouse ScrollWheel" (wheel
//     movement this frame, 0.1 per notch).
// The source with the largest magnitude wins, so a held key and an untouched joystick give the
// key's value, and a dragged joystick with no key gives the joystick's. An axis set by
// setAxis() (scripted runs) overrides all sources while it lasts; one set under SDL's name for
// a gamepad axis ("leftx", "righttrigger") stands for that axis of the pad.

#include <SDL.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Vector.h"

namespace sw {

enum class TouchPhase {
    Began,       // the finger touched the screen this frame
    Moved,       // it moved this frame
    Stationary,  // it is down and did not move
    Ended,       // it was lifted this frame
    Canceled     // the system took it away (treated like Ended)
};

struct Touch {
    int fingerId = 0;       // small number, unique among fingers down; reused after release
    Vector2 position;       // screen pixels, y up
    Vector2 deltaPosition;  // movement since the previous frame
    Vector2 startPosition;  // where the finger went down
    TouchPhase phase = TouchPhase::Began;
    bool isMouse = false;  // the mouse's left button, not a real finger
};

class Input {
public:
    // --- Feeding ---------------------------------------------------------------------------
    static void handleEvent(const SDL_Event& event);
    // Applies queued events; dt drives the axis smoothing and timed overrides. The form without
    // an argument takes Time::unscaledDeltaTime().
    static void beginFrame();
    static void beginFrame(float dt);
    // Forgets every key, finger, axis and override (tests; losing window focus).
    static void reset();
    // Pointer events arrive in window points; the UI works in drawable pixels. Factor from the
    // former to the latter (2 on a high-DPI screen).
    static void setPointScale(float scale);
    // Takes the screen size and point scale from the window now and on every resize event.
    static void setWindow(SDL_Window* window);
    // Opens the device's accelerometer through SDL's sensor API when there is one (phones).
    static void openDeviceSensors();

    // --- Keys (names as SDL spells them: "W", "Space", "Escape", "Up", "Left Shift") --------
    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);
    static bool getKey(SDL_Keycode key);
    static bool getKeyDown(SDL_Keycode key);
    static bool getKeyUp(SDL_Keycode key);
    static bool anyKeyDown();
    // Keyboard keys (gamepad buttons that act as keys included, mouse buttons not) that went
    // down or up this frame, in key-code order (a recorder reads them after beginFrame).
    static std::vector<SDL_Keycode> keysDownThisFrame();
    static std::vector<SDL_Keycode> keysUpThisFrame();
    // SDLK_UNKNOWN for a name SDL does not know (logged once per name).
    static SDL_Keycode keyFromName(std::string_view name);
    // The back key: Escape on a desktop, the system back button on a phone, a gamepad's B or
    // Back button.
    static bool backKeyDown() { return getKeyDown(SDLK_ESCAPE); }
    static bool backKey() { return getKey(SDLK_ESCAPE); }

    // --- Mouse (buttons 0 left, 1 right, 2 middle) -------------------------------------------
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vector3 mousePosition();  // z = 0
    static Vector2 mouseScrollDelta();

    // --- Touch -----------------------------------------------------------------------------
    static int touchCount();
    // Asserts 0 <= index < touchCount().
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();
    // The finger with this id, or null when it is not down.
    static const Touch* findTouch(int fingerId);

    // --- Axes ------------------------------------------------------------------------------
    static float getAxis(std::string_view name);
    // Keyboard axes without smoothing (-1, 0, 1); other sources as getAxis.
    static float getAxisRaw(std::string_view name);
    // Only what on-screen joysticks publish on the axis (the largest magnitude), or a scripted
    // setAxis() while it lasts; the keyboard and gamepads do not count. For controls that share
    // a name with a keyboard axis but must follow their own joystick alone.
    static float getVirtualAxis(std::string_view name);
    // On-screen joysticks publish here; a source's values stay until changed or cleared.
    static void setVirtualAxis(const void* source, const std::string& name, float value);
    static void clearVirtualAxes(const void* source);

    // --- Accelerometer ---------------------------------------------------------------------
    // In units of g, device axes (x to the right of the screen, y up the screen, z out of the
    // screen towards the viewer); a phone lying flat reads (0, 0, -1). Without a sensor it is
    // emulated from the gamepad's left stick or the keyboard's horizontal axis as a sideways
    // tilt: full stick is a 90 degree tilt (x = +-1).
    static Vector3 acceleration();

    // --- Gamepads (SDL game controller API; the window layer initialises the subsystem) -----
    static int gamepadCount();
    // -1 .. 1 (triggers 0 .. 1) of the first connected pad, 0 without one. An axis held by
    // setAxis() under SDL's name for the pad's axis ("lefttrigger", "righttrigger", "leftx", ...)
    // overrides it.
    static float gamepadAxis(SDL_GameControllerAxis axis);
    static bool gamepadButton(SDL_GameControllerButton button);

    // --- Synthetic input (tests and the scripted runner) ------------------------------------
    // Queued like real events: applied by the next beginFrame().
    static bool pressKey(std::string_view name);  // false for an unknown name
    static bool releaseKey(std::string_view name);
    // Holds the axis at value for the given unscaled seconds (beginFrame counts them down).
    static void setAxis(const std::string& name, float value, float seconds);
    static void clearAxisOverrides();
    // The axes held by setAxis() now, with their values, in name order.
    static std::vector<std::pair<std::string, float>> axisOverrides();
    // A synthetic finger: returns its handle for pointerMove/pointerUp (not the fingerId that
    // touches report, which is assigned when the next frame begins).
    static int pointerDown(Vector2 screen);
    static void pointerMove(int handle, Vector2 screen);
    static void pointerUp(int handle);
    // Overrides the accelerometer until cleared.
    static void setAcceleration(Vector3 g);
    static void clearAcceleration();
};

}  // namespace sw
