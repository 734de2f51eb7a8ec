#pragma once
// Every tuned number of the two machines in one place: body, suspension, tyres, drive train,
// steering and proportions. The builders read only this table.
//
// Both machines run the same automatic gearbox logic on governed diesels (idle 700 rpm, limit
// 2300 rpm). The loaded truck pulls away like a heavy truck and is governed at 55 km/h in
// fifth; the excavator has only reverse, neutral and one low gear, governed at the pace of a
// tracked machine. The power tables are written for the way a step reads them (see each
// machine's drive), so their entries are not the power the engines give.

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
    int shiftUpRpm = 2700;         // base engine speed of an up-shift (load adds up to 10 %)
    int shiftDownRpm = 1400;       // base engine speed of a down-shift
    float shiftDuration = 0.4f;    // seconds a shift keeps the drive disconnected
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
    // Linear drag 0.01 stands for the rolling and air resistance of a loaded truck: about
    // 1.8 kN at 50 km/h.
    static inline const BodyTuning body{
        12000.0f, {0.0f, 1.05f, -0.52f}, 0.01f, 0.5f, {2.5f, 3.2f, 8.0f}};
    static inline const WheelTuning wheel{0.5f, 60.0f, 0.30f, 160000.0f, 16000.0f, 0.5f, 0.4f, 1.1f,
                                          1.0f, 0.8f,  0.3f,  1.1f,      0.8f,     0.9f, 2.0f};
    // Front steering, two driven rear axles (a tandem bogie) whose trailing axle steers a
    // seventh as far as the front the other way, so the truck turns tightly at low speed
    // instead of scrubbing its bogie straight on.
    static inline const std::array<AxleTuning, 3> axles{{
        {2.55f, 1.05f, false, true, 0.1125f},
        {-1.35f, 1.05f, true, false, 0.0f},
        {-2.75f, 1.05f, true, true, -0.035f},
    }};
    // The engine's table gives the power at 0, 1000, 2000 and 3000 rpm, but a step reads it
    // as the entry below the engine speed plus the fraction past that thousand times the
    // next entry. So {0, 120, 0, 0} delivers: up to 1000 rpm a rising 0..120 kW, which is a
    // constant 1150 N·m; 120 kW from 1000 to 2000 rpm; nothing from 2000 rpm on, which is the
    // governor. In fifth (2.6 x 2.64) 2000 rpm is 55 km/h: the top speed on the level. The
    // up-shifts come at 1800 rpm (up to 1980 under load), before the governor cuts; the
    // down-shifts at 1100; each shift takes the drive away for 0.8 s. Reverse (-11 x 2.64)
    // reaches 2000 rpm at 13.5 km/h. On the level, loaded: 0-30 km/h in 6.4 s, 0-50 km/h in
    // 18 s (DrivingFigures_test measures them). Steering: 45 degrees at the front axle at a
    // standstill, 36 at 15 km/h (a right angle in under 3 s), 24 at 50 km/h.
    static inline const DriveTuning drive{{-11.0f, 0.0f, 7.0f, 5.0f, 3.7f, 3.0f, 2.6f},
                                          2.64f,
                                          {0, 120, 0, 0},
                                          2300.0f,
                                          700.0f,
                                          false,
                                          30000.0f,
                                          400.0f,
                                          6.0f,
                                          1800,
                                          1100,
                                          0.8f};
    // Bed: hinge at the rear, floor height, inside length and width, wall height.
    static constexpr float bedHingeZ = -3.75f;
    static constexpr float bedFloorY = 1.35f;
    static constexpr float bedLength = 5.4f;
    static constexpr float bedWidth = 2.4f;
    static constexpr float bedWallHeight = 1.1f;
    // Camera anchors ("campos" children). The close view sits 1 m behind and 0.1 m above its
    // anchor looking at it, so this anchor puts the camera 0.7 m above the cab roof (3.2 m),
    // over its middle: the road ahead with the roof's front edge along the bottom of the view.
    static constexpr sw::Vector3 chaseAnchor{0.0f, 2.2f, 0.0f};
    static constexpr sw::Vector3 closeAnchor{0.0f, 3.8f, 3.4f};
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
    // Read as the truck's table is: {70, 0, 0, 0} delivers 70 kW from idle (700 rpm) to
    // 1000 rpm and nothing above, so the governor holds the travel speed where the tracks
    // turn the engine at 1000 rpm: 14 x 1.75 on 0.35 m wheels, 5.8 km/h. From standstill the
    // tracks pull about 67 kN (a 12 degree slope takes 41 kN of the machine's weight). With
    // the throttle's revving the engine shows about 1480 rpm on the flat and 1430 rpm up a 12
    // degree slope (4.9 km/h), against a 2300 rpm limit and 700 rpm at idle.
    static inline const DriveTuning drive{{-14.0f, 0.0f, 14.0f},
                                          1.75f,
                                          {70, 0, 0, 0},
                                          2300.0f,
                                          700.0f,
                                          false,
                                          60000.0f,
                                          400.0f,
                                          10.0f,
                                          1800,
                                          1100};
    // Arm: slewing base height, boom foot, lengths and start angles (degrees).
    static constexpr float baseHeight = 1.25f;
    static constexpr float boomLength = 5.5f;
    static constexpr float stickLength = 3.0f;
    static constexpr float bucketWidth = 1.0f;
    static constexpr float boomStart = 50.0f;
    static constexpr float stickStart = 70.0f;
    static constexpr float bucketStart = 30.0f;
    // Where the boom's hinge sits on the upper body (x right, y up from the slewing base, z
    // forward), and the directions of the arm's parts in their joint's frame at joint angle 0
    // (degrees from the hinge frame's forward, growing upwards): the boom's chord points
    // forward and down, the stick folds back under the boom, and the bucket's teeth lie at
    // teethDir from its pivot. The bucket's mouth then faces (boom + stick + bucket +
    // teethDir - 90) degrees from ahead: at 0 it is curled in under the stick, so with the
    // boom up and the stick reaching out a curled bucket still holds its load high over a
    // truck's bed; at 125 it is opened out, tipping what it held.
    static constexpr sw::Vector3 boomMount{0.35f, 0.6f, 1.2f};
    static constexpr float boomRest = -20.0f;
    static constexpr float stickRest = -160.0f;
    static constexpr float teethDir = 40.0f;
    // Camera anchors: the close view's camera sits just above the cab roof (3.9 m) at the
    // operator's side, looking ahead past the boom at the ground the bucket works.
    static constexpr sw::Vector3 chaseAnchor{0.0f, 2.5f, 0.0f};
    static constexpr sw::Vector3 closeAnchor{-0.85f, 4.6f, 1.5f};
};

// Layer of the minimap markers, drawn only by the minimap's camera.
inline constexpr int kMinimapLayer = 9;

}  // namespace game
