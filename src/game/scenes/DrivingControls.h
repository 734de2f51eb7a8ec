#pragma once
// Builds the on-screen driving controls of the gameplay scene under its canvas:
//
//   GameController          the driving buttons' handlers, DrivingControlsPanel
//   VehicleControls         the driving control group, hidden in work mode
//     Race                  throttle pedal (W, Up, gamepad right trigger)
//     Reverse               reverse pedal (S, Down, gamepad left trigger)
//     Break                 brake (Space, gamepad A)
//     SteerButtons          shown in the buttons' steering mode
//       Left, Right         (A/Left, D/Right)
//     SteeringWheel         shown in the wheel's steering mode
//       Wheel               the wheel image, SteeringWheelScript
//   CameraButton            cycles chase, close and orbit views (C)
//   OrbitJoystick           shown in the orbit view; axes "Horizontal2", "Vertical2"
//
// Pedals, brake and steering buttons call their handlers on pointer down and up (event
// triggers); the keyboard and a gamepad press the same elements.

#include "engine/core/Scene.h"

namespace game {

class CameraControler;

class DrivingControls {
public:
    // Returns the VehicleControls object.
    static sw::GameObject& build(sw::Scene& scene, sw::GameObject& canvas, CameraControler* rig);
};

}  // namespace game
