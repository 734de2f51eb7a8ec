#include "game/vehicle/Inputs.h"

#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "game/core/Constants.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelScript.h"

namespace game {

void Inputs::Main(CarController& c) {
    if (workMode) {
        xAxis = yAxis = direction = 0.0f;
        c.brake = true;
        c.brakeTorque = c.maxBrakeTorque;
        return;
    }
#ifndef __ANDROID__
    // On a desktop the keyboard's (or a gamepad's) horizontal axis steers, the buttons while
    // it is at rest.
    const float axis = sw::Input::getAxis("Horizontal");
    xAxis = axis != 0.0f ? axis : buttonSteer;
#endif
    // Steering source: the on-screen wheel, the phone's sideways tilt in g (about 90 degrees is
    // full lock), or the buttons' (or keyboard's) value.
    float x = xAxis;
    if (Constants::isSteeringWheel)
        x = SteeringWheelScript::GetClampedValue();
    else if (Constants::isSteertilt)
        x = sw::Input::acceleration().x;
    xAxis = sw::Mathf::Clamp(x, -1.0f, 1.0f);

    yAxis = sw::Mathf::Clamp(yAxis, -1.0f, 1.0f);
    direction = yAxis > 0.0f ? 1.0f : (yAxis == 0.0f ? 0.0f : -1.0f);

    // Desktop test keys: a held key flips the setting at the physics rate.
    if (sw::Input::getKey("Q"))
        c.awd = !c.awd;
    if (sw::Input::getKey("E"))
        c.abs = !c.abs;

    if (BreakPress) {
        c.brake = true;
        c.brakeTorque = c.maxBrakeTorque;
    } else {
        c.brake = false;
        c.brakeTorque = 0.0f;
    }
}

}  // namespace game
