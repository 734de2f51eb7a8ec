#pragma once
// Every tuned number of the two machines in one place: body, suspension, tyres, drive train,
// steering and proportions. The builders read only this table.
//
// Both machines run the same automatic gearbox logic. The truck keeps the stock ratios on
// 0.5 m wheels (first to second at 5.46 m/s, about 20 km/h) with a diesel-like power curve
// strong enough to take a 12 degree ramp loaded; the excavator has only reverse, neutral and
// one low gear whose top speed the power curve itself limits (it falls to 0 kW at maxRpm, as
// the truck's does), so it moves at the pace of a tracked machine.

#include <array>
#include <vector>

#include "engine/core/Vector.h"

namespace game {

// Suspension and tyre values of one machine's wheels.
struct WheelTuning {
    float radius;              // m
    float mass;                // kg (spin inertia)
    float suspensionDistance;  // m of travel
    float spring;              // N/m
    float damper;              // N·s/m
    float targetPosition;      // rest point, 0 extended .. 1 compressed
    // Tyre curves (slip in m/s, force per unit of load).
    float forwardExtremumSlip, forwardExtremumValue, forwardAsymptoteSlip, forwardAsymptoteValue;
    float sidewaysExtremumSlip, sidewaysExtremumValue, sidewaysAsymptoteSlip,
        sidewaysAsymptoteValue;
    float dampingRate;  // spin damping N·m·s
};

// One axle: where its wheels sit and what it does.
struct AxleTuning {
    float z;           // m along the body (forward positive)
    float halfTrack;   // m from the centre line to each wheel
    bool motor;        // driven
    bool steering;     // steers
    float steerCoeff;  // factor on the controller's steering angle
};

// Drive train and controller values.
struct DriveTuning {
    std::vector<float> gearRatios;  // reverse, neutral, forward gears
    float finalGearRatio;
    std::vector<float> powerArray;  // kW at 0, 1000, ... rpm; covers maxRpm plus one entry
    float maxRpm;
    float minRpm;
    bool hasTurbine;
    float maxBrakeTorque;          // N·m of a brake application (a quarter per wheel)
    float maxSteeringAngle;        // degrees at standstill before steerCoeff
    float speedSensitiveSteering;  // how fast steering falls off with speed
};

// Body values.
struct BodyTuning {
    float mass;                // kg
    sw::Vector3 centreOfMass;  // local, m (root origin on the ground under the middle)
    float drag;                // linear drag
    float angularDrag;         // angular drag
    sw::Vector3 size;          // overall length/width/height as the builders shape it
};

// The wheels share a body's weight evenly at rest, so each machine's centre of mass lies over
// the middle of its wheels (the truck's heavy bed and tandem bogie put it behind the middle of
// its length): the body then rests level with every spring at its target, and stands still.
struct DumpTruckTuning {
    static inline const BodyTuning body{
        12000.0f, {0.0f, 1.05f, -0.52f}, 0.05f, 0.5f, {2.5f, 3.2f, 8.0f}};
    static inline const WheelTuning wheel{0.5f, 60.0f, 0.30f, 160000.0f, 16000.0f, 0.5f, 0.4f, 1.1f,
                                          1.0f, 0.8f,  0.3f,  1.1f,      0.8f,     0.9f, 2.0f};
    // Front steering, two driven rear axles (a tandem bogie).
    static inline const std::array<AxleTuning, 3> axles{{
        {2.55f, 1.05f, false, true, 0.09f},
        {-1.35f, 1.05f, true, false, 0.0f},
        {-2.75f, 1.05f, true, false, 0.0f},
    }};
    static inline const DriveTuning drive{
        {-6.0f, 0.0f, 7.0f, 5.0f, 3.7f, 3.0f, 2.6f},
        3.7f,
        // Peak about 280 kW at 5000 rpm, falling to nothing at maxRpm.
        {0, 90, 180, 230, 260, 280, 250, 180, 0, 0},
        8000.0f,
        700.0f,
        false,
        30000.0f,
        400.0f,
        30.0f};
    // Bed: hinge at the rear, floor height, inside length and width, wall height.
    static constexpr float bedHingeZ = -3.75f;
    static constexpr float bedFloorY = 1.35f;
    static constexpr float bedLength = 5.4f;
    static constexpr float bedWidth = 2.4f;
    static constexpr float bedWallHeight = 1.1f;
};

struct ExcavatorTuning {
    static inline const BodyTuning body{
        20000.0f, {0.0f, 0.9f, 0.0f}, 0.2f, 2.0f, {3.0f, 3.1f, 4.5f}};
    // Hidden road wheels under the tracks: stiff, with broad grip (a track's footprint).
    static inline const WheelTuning wheel{0.35f, 80.0f, 0.15f, 330000.0f, 28000.0f,
                                          0.5f,  0.3f,  1.2f,  0.9f,      1.0f,
                                          0.3f,  1.0f,  0.9f,  0.8f,      8.0f};
    // Four road wheels a side; the front pair steers one way and the rear the other, which
    // turns the machine about its middle like its tracks would.
    static inline const std::array<AxleTuning, 4> axles{{
        {1.65f, 1.2f, true, true, 0.06f},
        {0.55f, 1.2f, true, true, 0.02f},
        {-0.55f, 1.2f, true, true, -0.02f},
        {-1.65f, 1.2f, true, true, -0.06f},
    }};
    static inline const DriveTuning drive{
        {-14.0f, 0.0f, 14.0f},
        12.0f,
        // About 70 kN of pull from standstill (a 12 degree slope needs 41 kN), nothing at
        // maxRpm: at most about 1.7 m/s, 6 km/h.
        {0, 15, 30, 45, 60, 70, 75, 60, 0, 0},
        8000.0f,
        700.0f,
        false,
        60000.0f,
        400.0f,
        10.0f};
    // Arm: slewing base height, boom foot, lengths and start angles (degrees).
    static constexpr float baseHeight = 1.25f;
    static constexpr float boomLength = 5.5f;
    static constexpr float stickLength = 3.0f;
    static constexpr float bucketWidth = 1.0f;
    static constexpr float boomStart = 50.0f;
    static constexpr float stickStart = 70.0f;
    static constexpr float bucketStart = 30.0f;
};

// Layer of the minimap markers, drawn only by the minimap's camera.
inline constexpr int kMinimapLayer = 9;

}  // namespace game
