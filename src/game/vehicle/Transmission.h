#pragma once
// Automatic gearbox model of a vehicle: turns the driven wheels' speed into engine speed and
// the engine's torque into wheel torque, and chooses the gear from road speed, throttle
// direction and timers. Owned by value by the vehicle's CarController and run first in each of
// its physics steps. Gear index 0 is reverse, 1 neutral, 2.. the forward gears.

#include <vector>

namespace game {

class CarController;

struct Transmission {
    float toEngineRpm = 0.0f;  // engine speed implied by the wheels (negative in reverse)
    int shiftUpRpm = 2700;     // base engine speed for shifting up
    int shiftDownRpm = 1400;   // base engine speed for shifting down
    // Ratio per gear index: reverse, neutral, then first to fifth.
    std::vector<float> gearRatios{-6, 0, 7, 5, 3.7f, 3, 2.6f};
    float finalGearRatio = 3.7f;        // final drive ratio
    int gear = 0;                       // current gear index
    float shiftDuration = 0.4f;         // seconds a shift keeps the drive disconnected
    float shiftTimer = 0.0f;            // seconds since the current shift began
    bool isShifting = false;            // a shift is in progress: no torque reaches the wheels
    float shiftDisableDuration = 0.7f;  // seconds from a shift's start to the next allowed one
    float disableTimer = 0.0f;          // seconds counted towards shiftDisableDuration
    bool isDisabled = false;            // automatic shifting is blocked
    float fromEngineTorque = 0.0f;      // engine torque (N·m), written by the engine step
    float toWheelTorque = 0.0f;         // torque to all driven wheels, before the throttle input

    // What one gearbox step reads from its vehicle.
    struct StepInput {
        float drivenAxleRpmSum = 0;  // sum of the driven axles' mean absolute wheel rpm
        int motorAxleCount = 0;      // number of driven axles
        float wheelRadius = 0.5f;    // radius of the first axle's left wheel (m)
        float engineMaxRpm = 8000;   // the engine's highest speed
        float engineLoad = 0;        // the engine's throttle load of the previous step
        float direction = 0;         // sign of the throttle input: -1, 0, +1
        float velocity = 0;          // signed forward speed of the body (m/s)
        float speed = 0;             // |velocity|
        float dt = 0.02f;            // duration of the step (s)
    };

    // One gearbox step for the controller's vehicle.
    void Main(CarController& controller);
    // One gearbox step from explicit values.
    void step(const StepInput& in);

    // Next gear up / down when no shift is in progress and shifting is not blocked; down never
    // below first gear, up never past the last. True when the gear changed.
    bool ShiftUp();
    bool ShiftDown();

    // Road speeds (m/s) at which the engine would turn at shiftUpRpm / shiftDownRpm in the
    // current forward gear, raised by up to 10 % with the engine's load.
    float upShiftSpeed(float wheelRadius, float engineLoad) const;
    float downShiftSpeed(float wheelRadius, float engineLoad) const;

private:
    void runTimers(float dt);
    void chooseGear(const StepInput& in);
    float speedPerEngineRpm(float wheelRadius, float engineLoad) const;
};

}  // namespace game
