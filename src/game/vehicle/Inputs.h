#pragma once
// The driver's input to one vehicle, written by the driving controls and processed once per
// physics step of the vehicle (steering source, clamping, brake button, test keys).

namespace game {

class CarController;

struct Inputs {
    float xAxis = 0.0f;       // steering -1 .. 1, negative to the left
    float yAxis = 0.0f;       // throttle -1 .. 1, positive forwards
    float direction = 0.0f;   // sign of yAxis: -1, 0 or +1
    bool BreakPress = false;  // the brake button is held
    // The steering buttons' value. On a desktop the keyboard's or gamepad's axis steers and
    // this steers while that axis is at rest, so the mouse can steer with the buttons without
    // the buttons publishing on the on-screen joysticks' "Horizontal" axis, which the
    // excavator's bucket reads.
    float buttonSteer = 0.0f;
    // Work mode: the tool controls are in use and the vehicle stands frozen. No steering or
    // throttle reaches the wheels (the excavator's bucket joystick publishes on the desktop's
    // steering axis "Horizontal") and the brakes hold.
    bool workMode = false;

    // One step for the controller's vehicle: picks the steering source, clamps the axes, sets
    // direction, flips awd/abs while Q/E are held and applies the brake button.
    void Main(CarController& controller);
};

}  // namespace game
