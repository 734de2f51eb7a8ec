#pragma once
// Runs the on-screen driving controls: shows the steering controls of the chosen steering mode
// (left/right buttons, the wheel, or nothing for tilt), hides the driving controls in work
// mode, shows the orbit joystick only in the orbit view, and lets the keyboard and a gamepad
// press the same on-screen buttons a finger presses, so every input path runs through the
// buttons' own handlers and shows their pressed state.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/Enumerations.h"

namespace game {

class CameraControler;

class DrivingControlsPanel : public sw::Component {
public:
    // A key binding: while any of the keys (or the gamepad control) is held, the button is
    // held down as if by a finger.
    struct KeyBinding {
        sw::Ref<sw::GameObject> button;  // the on-screen element pressed
        std::vector<std::string> keys;   // SDL key names
        int gamepadButton = -1;          // SDL_GameControllerButton, -1 none
        int gamepadTrigger = -1;         // SDL_GameControllerAxis of a trigger, -1 none
        bool held = false;               // the binding holds the button down now
    };

    sw::Ref<sw::GameObject> drivingControls;  // pedals, brake and steering (hidden in work mode)
    sw::Ref<sw::GameObject> steerButtons;     // the left/right buttons' group
    sw::Ref<sw::GameObject> steeringWheel;    // the wheel's group
    sw::Ref<sw::GameObject> orbitJoystick;    // the orbit view's joystick
    sw::Ref<sw::GameObject> cameraButton;     // cycles the camera views
    sw::Ref<CameraControler> cameraRig;       // the main camera's rig
    std::vector<KeyBinding> bindings;         // keyboard and gamepad to on-screen buttons
    std::string cameraKey = "C";              // clicks the camera button

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    // Shows the steering controls of a mode.
    void SwitchSteerControl(eSteerControlType type);
    // Work mode (true) hides the driving controls; driving (false) shows them.
    void SwitchToolControls(bool workMode);

    // Sends a pointer down (or up) at the element's centre to every component of the element
    // that handles one, as a finger would (the button's tint and its event trigger both hear
    // it).
    static void pressElement(sw::GameObject& element, int pointerId);
    static void releaseElement(sw::GameObject& element, int pointerId);

private:
    bool bindingActive(const KeyBinding& b) const;
    // Releases every held control under root (fingers' and keys').
    void releaseAll(sw::GameObject& root);
};

}  // namespace game
