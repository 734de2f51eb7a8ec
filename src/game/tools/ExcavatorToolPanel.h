#pragma once
// The excavator's work-mode controls, built into the HUD's tool panel container:
//
//   <container>
//     LeftJoystick    "Horizontal1" / "Vertical1": slew the upper body, raise the boom
//       Base, Knob, Up, Down, Left, Right   (the arrows sit where full deflection is; pressing
//                                            one holds the joystick there)
//       Label
//     RightJoystick   "Horizontal" / "Vertical": curl or tip the bucket, swing the stick
//       (the same children)
//     Keys            the keyboard works the same joysticks (ToolJoystickKeys)
//
// Keys: left joystick I up, K down, J left, L right; right joystick Y up, H down, U left,
// O right. None of them is a driving key, so nothing fights: in work mode the vehicle is
// frozen and ignores its steering axis anyway.

#include "engine/core/GameObject.h"

namespace game {

class ExcavatorToolPanel {
public:
    // Key names of the two joysticks, for the help overlay and the tests.
    struct Keys {
        const char* up;
        const char* down;
        const char* left;
        const char* right;
    };
    static constexpr Keys kLeftKeys{"I", "K", "J", "L"};
    static constexpr Keys kRightKeys{"Y", "H", "U", "O"};
    // Lines of text for the help overlay: what each joystick does and its keys.
    static const char* helpText();

    static void build(sw::GameObject& container);
};

}  // namespace game
