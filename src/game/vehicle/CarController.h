#pragma once
// Makes a vehicle drive. On every physics step of the active vehicle (the one tagged
// "Vehicle") it runs the drive-train models, measures the body's forward speed, and turns the
// gearbox's torque and the driver's input into motor torque, steering and brake torque for each
// wheel collider, then moves the visible wheels to their colliders. Every frame it mutes or
// unmutes the vehicle's sound from the saved "music" setting.
//
// Needs a RigidBody on its object and, per axle, two wheels with colliders and visuals.

#include <vector>

#include "engine/core/Component.h"
#include "game/vehicle/AxleInfo.h"
#include "game/vehicle/Engine.h"
#include "game/vehicle/Inputs.h"
#include "game/vehicle/Lighting.h"
#include "game/vehicle/Smoke.h"
#include "game/vehicle/Sound.h"
#include "game/vehicle/Transmission.h"

namespace sw {
class AudioSource;
class RigidBody;
}  // namespace sw

namespace game {

class CarController : public sw::Component {
public:
    int carOrWjj = 0;                 // vehicle kind: 0 the truck, else the excavator (skin power)
    bool vehicleIsActive = false;     // set by Active(); the steps do not read it
    std::vector<AxleInfo> axleInfos;  // the axles, front to back
    Engine engine;                    // engine model
    Transmission transmission;        // gearbox model
    Sound sound;                      // engine sound model
    Lighting lights;                  // rear lamps
    Smoke smoke;                      // exhaust smoke
    Inputs inputs;                    // driver input
    float debTorque = 0.0f;           // sum of the axle torques of the last all-wheel-drive step
    float velocity = 0.0f;            // signed forward speed of the body (m/s)
    float speed = 0.0f;               // |velocity|
    float previousSpeed = 0.0f;       // speed of the previous step
    int direction = 0;                // -1 while velocity < 0, else +1
    float speedSensitiveSteering = 70.0f;  // how strongly speed reduces the steering angle
    float maxSteeringAngle = 400.0f;       // full-input steering at standstill, before steerCoeff
    float minSteeringAngle = 20.0f;        // kept with the vehicle; the steering law has no floor
    bool awd = true;                       // speed-weighted torque distribution (false: even split)
    bool brake = false;                    // the brakes are applied in this step
    float maxAvailableTorque = 0.0f;       // drive torque demanded in this step (signed)
    bool wheelSlip = false;                // any wheel slipped in this step
    int motorAxleCount = 0;                // number of driven axles
    float maxBrakeTorque = 30000.0f;       // torque of a brake application; a quarter per wheel
    float brakeTorque = 0.0f;              // torque of the current application
    bool abs = true;                       // anti-lock braking
    std::vector<sw::AudioSource*> musics;  // further sources muted with the engine sound

    void awake() override;
    void start() override;
    void update() override;       // audio mute
    void fixedUpdate() override;  // drive step

    // Sets the sub-stepping of every axle's wheels (20 sub-steps below and above 5 m/s) and
    // returns the number of driven axles.
    int countPoweredAxles();
    // Shares availableTorque among the enabled entries, more to the slower ones; replaces each
    // rpm by its absolute value. One enabled entry gets all; any enabled entry below 1 rpm makes
    // an even split; nothing enabled gives zeros.
    static std::vector<float> TorqueSplit(const std::vector<bool>& enabled,
                                          std::vector<float>& rpms, float availableTorque);
    // Sets and returns the wheel's slip flag for the vehicle's speed.
    bool DetectWheelSlip(WheelInfo& wheel, float speed);
    // A wheel slips when its surface speed exceeds 1.5 times the vehicle's speed plus 3 m/s.
    static bool isSlipping(float radius, float rpm, float speed);
    void UpdateWheelVisuals(std::vector<AxleInfo>& axles);
    void UpdateWheel(WheelInfo& wheel);
    void Active(bool state) { vehicleIsActive = state; }

    // Steering angle of full-scale input xAxis at the given speed, before steerCoeff.
    float steerAngle(float xAxis, float speed) const;
    // Whether the pedal opposes the direction of travel hard enough to brake.
    bool opposingInputBrakes() const;
    // Brake torques of an axle's left and right wheel for one application.
    struct AxleBrake {
        float left = 0.0f;
        float right = 0.0f;
    };
    static AxleBrake wheelBrakeTorques(bool abs, float speed, float brakeTorque, float leftRpm,
                                       float rightRpm);
    // Radius of the first axle's left wheel (the gearbox's shift speeds use it).
    float firstWheelRadius() const;
    // The mute state asked by the "music" setting; applied every frame.
    void applyMute(bool mute);

    sw::RigidBody* body() const { return body_; }

private:
    void driveStep();
    void distributeTorque();
    void applyToAxle(AxleInfo& axle, float steer);

    sw::RigidBody* body_ = nullptr;
};

}  // namespace game
