#include "game/vehicle/Transmission.h"

#include <cassert>
#include <cmath>

#include "engine/core/Time.h"
#include "game/vehicle/CarController.h"

namespace game {

namespace {

// Speeds (m/s) this close to zero count as standing still for the rolling-back check.
constexpr float kStandstillSpeed = 0.01f;

}  // namespace

void Transmission::Main(CarController& c) {
    StepInput in;
    for (const AxleInfo& axle : c.axleInfos)
        if (axle.motor)
            in.drivenAxleRpmSum += axle.axleRpm;
    in.motorAxleCount = c.motorAxleCount;
    in.wheelRadius = c.firstWheelRadius();
    in.engineMaxRpm = c.engine.maxRpm;
    in.engineLoad = c.engine.load;
    in.direction = c.inputs.direction;
    in.velocity = c.velocity;
    in.speed = c.speed;
    in.dt = sw::Time::deltaTime();
    step(in);
}

void Transmission::step(const StepInput& in) {
    assert(gear >= 0 && gear < static_cast<int>(gearRatios.size()));
    // Engine speed from the wheels; with no driven axle there is nothing to turn the engine.
    float meanAxleRpm = in.motorAxleCount > 0 ? in.drivenAxleRpmSum / in.motorAxleCount : 0.0f;
    toEngineRpm = meanAxleRpm * gearRatios[gear] * finalGearRatio;

    if (isShifting)
        toWheelTorque = 0.0f;
    else if (std::fabs(toEngineRpm) > in.engineMaxRpm && gear == 0)
        toWheelTorque = 0.0f;  // the reverse speed is limited by cutting the drive
    else
        toWheelTorque = fromEngineTorque * finalGearRatio * gearRatios[gear];

    runTimers(in.dt);
    chooseGear(in);
}

void Transmission::runTimers(float dt) {
    auto blockingTimer = [&] {
        disableTimer += dt;
        if (disableTimer > shiftDisableDuration)
            isDisabled = false;
    };
    if (isShifting) {
        shiftTimer += dt;
        isDisabled = true;
        if (shiftTimer > shiftDuration)
            isShifting = false;
        blockingTimer();
    } else {
        shiftTimer = 0.0f;
        if (isDisabled)
            blockingTimer();
        else
            disableTimer = 0.0f;
    }
}

void Transmission::chooseGear(const StepInput& in) {
    const float d = in.direction;
    const float v = in.velocity;
    const float s = in.speed;

    // Rolling backwards with no input: take reverse, then decide as in reverse. A body at rest
    // reports velocities of about 1e-4 m/s either way; counting those as rolling backwards
    // would restart the shift to neutral every few steps and hold off the throttle's first
    // gear for up to shiftDisableDuration, so a standstill band applies.
    if (d == 0.0f && v < -kStandstillSpeed) {
        gear = 0;
        isShifting = true;
    }

    if (gear >= 2) {
        if (d < 0.0f) {
            if (v < 0.4f) {
                gear = 0;
                isShifting = true;  // and on to the neutral check below
            }
        } else {
            if (s > upShiftSpeed(in.wheelRadius, in.engineLoad) && s > 4.0f)
                isShifting = ShiftUp();
            else if (s < downShiftSpeed(in.wheelRadius, in.engineLoad))
                isShifting = ShiftDown();
        }
    } else if (gear == 0) {
        if (d > 0.0f)
            isShifting = ShiftUp();
    } else {  // neutral
        if (d > 0.0f)
            isShifting = ShiftUp();
        else if (d < 0.0f)
            isShifting = ShiftDown();  // refused in neutral; only ends a shift in progress
    }

    if (gear != 1) {
        // Releasing the pedal at low engine speed drops to neutral (always in reverse, where
        // toEngineRpm is negative).
        if (toEngineRpm < 400.0f && d == 0.0f) {
            gear = 1;
            isShifting = true;
        }
        return;
    }
    // Neutral: the reverse pedal engages reverse once the vehicle is nearly still.
    if (d < 0.0f && v < 1.0f) {
        gear = 0;
        isShifting = true;
    }
}

bool Transmission::ShiftUp() {
    if (!isShifting && !isDisabled && gear < static_cast<int>(gearRatios.size()) - 1) {
        gear += 1;
        return true;
    }
    return false;
}

bool Transmission::ShiftDown() {
    if (!isShifting && !isDisabled && gear > 2) {
        gear -= 1;
        return true;
    }
    return false;
}

float Transmission::speedPerEngineRpm(float wheelRadius, float engineLoad) const {
    float f = 1.0f + engineLoad / 10.0f;
    // 0.10472 = 2 pi / 60: rpm times radius to metres per second.
    return f * wheelRadius * 0.10472f / (finalGearRatio * gearRatios[gear]);
}

float Transmission::upShiftSpeed(float wheelRadius, float engineLoad) const {
    return shiftUpRpm * speedPerEngineRpm(wheelRadius, engineLoad);
}

float Transmission::downShiftSpeed(float wheelRadius, float engineLoad) const {
    return shiftDownRpm * speedPerEngineRpm(wheelRadius, engineLoad);
}

}  // namespace game
