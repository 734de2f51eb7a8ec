/*
 * Turns pedal and steering input into steering angles, motor torques and brake torques on the
 * wheel colliders, once per fixed step while the vehicle is active. A step runs the drivetrain,
 * effect and input models, measures the speed, splits the torque over axles and wheels, cuts it on
 * slipping wheels, writes it to the colliders and finally poses the visible wheels. The axle
 * records carry values from one stage to the next, so the stages depend on their order. The torque
 * split, slip test and anti-lock rule work from their arguments alone.
 */
#include "game/vehicle/CarController.h"

#include <cassert>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/core/SaveKeys.h"

namespace game {

namespace {

// Revolutions per minute times radius to metres per second (2 pi / 60).
constexpr float kRpmToSurfaceSpeed = 0.10472f;

}  // namespace

void CarController::awake() {
    body_ = getComponent<sw::RigidBody>();
    assert(body_ && "a CarController needs a RigidBody on its object");
}

void CarController::start() {
    motorAxleCount = countPoweredAxles();
}

void CarController::update() {
    // A non-zero "music" means the player switched the vehicle sounds off.
    applyMute(SaveKeys::music.read() != 0);
}

void CarController::applyMute(bool mute) {
    for (sw::AudioSource* source : musics)
        if (source)
            source->setMute(mute);
    if (engine.sound)
        engine.sound->setMute(mute);
    if (engine.turbine.sound)
        engine.turbine.sound->setMute(mute);
}

void CarController::fixedUpdate() {
    if (!gameObject().compareTag("Vehicle"))
        return;  // not the active vehicle: the colliders keep their last torques
    driveStep();
}

void CarController::driveStep() {
    // The models see the speeds of the previous step; the input processing (which resets the
    // brake from the brake button) comes before everything below.
    transmission.Main(*this);
    engine.Main(*this);
    sound.Main(*this);
    lights.Main(*this);
    smoke.Main(*this);
    inputs.Main(*this);

    // Recounted in each step so that an axle whose motor flag changes is included before
    // distributeTorque divides by the count.
    motorAxleCount = countPoweredAxles();

    previousSpeed = speed;
    // In the vehicle's own frame z points forward, so sideways sliding adds nothing to speed.
    // Without a body the velocity counts as zero.
    sw::Vector3 local =
        transform().inverseTransformDirection(body_ ? body_->velocity() : sw::Vector3{});
    velocity = local.z;
    // Standing still counts as forward.
    direction = velocity < 0.0f ? -1 : 1;
    speed = std::fabs(velocity);

    // The reverse ratio is negative, so the reverse pedal (yAxis -1) drives backwards.
    maxAvailableTorque =
        transmission.toWheelTorque * (transmission.gear == 0 ? -inputs.yAxis : inputs.yAxis);

    float steer = steerAngle(inputs.xAxis, speed);

    // From here on each axle must have both wheel colliders. Absolute values keep wheels turning
    // in opposite directions from cancelling out in the mean.
    for (AxleInfo& axle : axleInfos)
        axle.axleRpm = (std::fabs(axle.leftWheel.collider->rpm()) +
                        std::fabs(axle.rightWheel.collider->rpm())) *
                       0.5f;

    // Needs the axleRpm values from the loop above, and must come before the slip cut, since it
    // would overwrite the zeroed torques.
    distributeTorque();

    // Slip cut: a spinning wheel gets no drive torque in this step.
    wheelSlip = false;
    for (AxleInfo& axle : axleInfos) {
        if (DetectWheelSlip(axle.leftWheel, speed))
            axle.leftWheel.torque = 0.0f;
        if (DetectWheelSlip(axle.rightWheel, speed))
            axle.rightWheel.torque = 0.0f;
    }
    for (const AxleInfo& axle : axleInfos) {
        if (axle.leftWheel.slip || axle.rightWheel.slip) {
            wheelSlip = true;
            break;
        }
    }

    for (AxleInfo& axle : axleInfos)
        applyToAxle(axle, steer);

    UpdateWheelVisuals(axleInfos);
}

// With awd the torque is split twice by speed, first between axles and then between the wheels of
// each. For example, 1000 over axles at 100 and 300 rpm gives 750 and 250, and two grounded wheels
// at equal speed on the first axle get 375 each. Without awd the driven axles share equally and
// each wheel takes half, whatever its speed or ground contact.
void CarController::distributeTorque() {
    if (awd) {
        std::vector<bool> enabled;
        std::vector<float> rpms;
        for (const AxleInfo& axle : axleInfos) {
            enabled.push_back(axle.motor);
            rpms.push_back(axle.axleRpm);
        }
        std::vector<float> shares = TorqueSplit(enabled, rpms, maxAvailableTorque);
        for (size_t i = 0; i < axleInfos.size(); ++i)
            if (axleInfos[i].motor)
                axleInfos[i].torque = shares[i];

        debTorque = 0.0f;
        for (AxleInfo& axle : axleInfos) {
            std::vector<float> wheelRpms{axle.rightWheel.collider->rpm(),
                                         axle.leftWheel.collider->rpm()};
            std::vector<float> wheelShares = TorqueSplit({true, true}, wheelRpms, axle.torque);
            // A wheel in the air gets nothing; its share is not moved to the other wheel.
            axle.rightWheel.torque = axle.rightWheel.collider->isGrounded() ? wheelShares[0] : 0.0f;
            axle.leftWheel.torque = axle.leftWheel.collider->isGrounded() ? wheelShares[1] : 0.0f;
            // Sums what the axles were assigned, so the share withheld from a wheel in the air
            // still counts.
            debTorque += axle.torque;
        }
    } else {
        for (AxleInfo& axle : axleInfos) {
            if (!axle.motor)
                continue;
            // This axle is driven and was counted earlier in the step, so the divisor is at least
            // 1.
            axle.torque = maxAvailableTorque / motorAxleCount;
            axle.leftWheel.torque = axle.torque * 0.5f;
            axle.rightWheel.torque = axle.torque * 0.5f;
        }
    }
}

void CarController::applyToAxle(AxleInfo& axle, float steer) {
    sw::WheelCollider& left = *axle.leftWheel.collider;
    sw::WheelCollider& right = *axle.rightWheel.collider;
    if (axle.steering) {
        left.setSteerAngle(steer * axle.steerCoeff);
        right.setSteerAngle(steer * axle.steerCoeff);
    }
    if (axle.motor) {
        left.setMotorTorque(axle.leftWheel.torque);
        right.setMotorTorque(axle.rightWheel.torque);
    } else {
        // Clears the record too, because the awd split reads axle.torque for undriven axles as
        // well.
        axle.torque = 0.0f;
        left.setMotorTorque(0.0f);
        right.setMotorTorque(0.0f);
    }
    // Once set in a step the brake stays on for the remaining axles of that step.
    if (opposingInputBrakes()) {
        brake = true;
        brakeTorque = maxBrakeTorque;
    }
    // Braking doesn't cut the drive torque set above; a wheel can carry both in one step.
    if (brake) {
        AxleBrake b = wheelBrakeTorques(abs, speed, brakeTorque, left.rpm(), right.rpm());
        axle.leftWheel.brakeTorque = b.left;
        axle.rightWheel.brakeTorque = b.right;
        left.setBrakeTorque(b.left);
        right.setBrakeTorque(b.right);
    } else {
        // The colliders keep their last torque, so releasing the brake has to be written out.
        left.setBrakeTorque(0.0f);
        right.setBrakeTorque(0.0f);
    }
}

// Besides counting, this sets the substeps on the colliders of driven and undriven axles alike,
// skipping missing ones.
int CarController::countPoweredAxles() {
    int count = 0;
    for (AxleInfo& axle : axleInfos) {
        // Stable wheel contact at the low speeds of construction machines, whatever the speed.
        if (axle.leftWheel.collider)
            axle.leftWheel.collider->configureVehicleSubsteps(5.0f, 20, 20);
        if (axle.rightWheel.collider)
            axle.rightWheel.collider->configureVehicleSubsteps(5.0f, 20, 20);
        if (axle.motor)
            ++count;
    }
    return count;
}

// Divides availableTorque among the enabled entries; disabled ones get 0. The caller's rpms are
// overwritten with their absolute values. Entries at 100, 200 and 300 rpm weigh 5/6, 4/6 and 3/6,
// so a torque of 1200 becomes 500, 400 and 300.
std::vector<float> CarController::TorqueSplit(const std::vector<bool>& enabled,
                                              std::vector<float>& rpms, float availableTorque) {
    assert(enabled.size() == rpms.size());
    std::vector<float> out(rpms.size(), 0.0f);
    int count = 0;
    bool anySlow = false;
    for (size_t i = 0; i < rpms.size(); ++i) {
        rpms[i] = std::fabs(rpms[i]);
        if (enabled[i]) {
            ++count;
            anySlow = anySlow || rpms[i] < 1.0f;
        }
    }
    if (count == 0)
        return out;
    // A single entry needs its own case: its weight below would be 1 - 1 = 0, and the final
    // division 0 / 0.
    if (count == 1) {
        for (size_t i = 0; i < rpms.size(); ++i)
            if (enabled[i])
                out[i] = availableTorque;
        return out;
    }
    // Below 1 rpm the split is equal. Otherwise a standing entry paired with a turning one would
    // take everything, and with all of them at rest sum would be 0.
    if (anySlow) {
        for (size_t i = 0; i < rpms.size(); ++i)
            if (enabled[i])
                out[i] = availableTorque / count;
        return out;
    }
    // The slower an entry turns the larger its share; for two entries each gets the torque in
    // proportion to the other's speed.
    float sum = 0.0f;
    for (size_t i = 0; i < rpms.size(); ++i)
        if (enabled[i])
            sum += rpms[i];
    float shareSum = 0.0f;
    std::vector<float> shares(rpms.size(), 0.0f);
    for (size_t i = 0; i < rpms.size(); ++i) {
        if (enabled[i]) {
            shares[i] = 1.0f - rpms[i] / sum;
            shareSum += shares[i];
        }
    }
    // The weights add up to count - 1, so dividing by their sum makes the shares total
    // availableTorque.
    for (size_t i = 0; i < rpms.size(); ++i)
        if (enabled[i])
            out[i] = shares[i] / shareSum * availableTorque;
    return out;
}

// Only overspeed counts as slip, not a locked wheel. Radius 0.5 at 200 rpm is about 10.47 m/s:
// slipping at vehicle speed 4 (limit 9), but not at 5 (limit 10.5). The constant 3 leaves room to
// pull away from rest.
bool CarController::isSlipping(float radius, float rpm, float speed) {
    float surfaceSpeed = radius * rpm * kRpmToSurfaceSpeed;
    return std::fabs(surfaceSpeed) > speed * 1.5f + 3.0f;
}

bool CarController::DetectWheelSlip(WheelInfo& wheel, float vehicleSpeed) {
    wheel.slip = isSlipping(wheel.collider->radius(), wheel.collider->rpm(), vehicleSpeed);
    return wheel.slip;
}

void CarController::UpdateWheelVisuals(std::vector<AxleInfo>& axles) {
    for (AxleInfo& axle : axles) {
        UpdateWheel(axle.leftWheel);
        UpdateWheel(axle.rightWheel);
    }
}

void CarController::UpdateWheel(WheelInfo& wheel) {
    if (!wheel.collider || !wheel.visual)
        return;
    sw::Vector3 position;
    sw::Quaternion rotation;
    wheel.collider->getWorldPose(position, rotation);
    wheel.visual->setPositionAndRotation(position, rotation);
}

// Lock shrinks as speed rises: with a maximum of 30 and a sensitivity of 1, full input gives 30 at
// rest and 20 at speed 50.
float CarController::steerAngle(float xAxis, float atSpeed) const {
    return xAxis * maxSteeringAngle / (1.0f + atSpeed / 100.0f * speedSensitiveSteering);
}

// Below a speed of 0.2 the opposite pedal no longer brakes, which lets the vehicle pull away in
// the new direction.
bool CarController::opposingInputBrakes() const {
    return std::fabs(inputs.yAxis) > 0.2f && inputs.direction != static_cast<float>(direction) &&
           speed > 0.2f;
}

CarController::AxleBrake CarController::wheelBrakeTorques(bool abs, float speed, float torque,
                                                          float leftRpm, float rightRpm) {
    AxleBrake b;
    if (abs && speed > 0.5f) {
        // Anti-lock: a wheel turning much slower than the vehicle moves is released. The two
        // sides use different thresholds.
        b.left = std::fabs(leftRpm) < 2.0f * speed ? 0.0f : torque * 0.25f;
        b.right = std::fabs(rightRpm) < 5.0f * speed ? 0.0f : torque * 0.25f;
    } else {
        b.left = torque * 0.25f;
        b.right = torque * 0.25f;
    }
    return b;
}

float CarController::firstWheelRadius() const {
    assert(!axleInfos.empty() && axleInfos[0].leftWheel.collider);
    // With asserts compiled out, a vehicle without a usable first wheel gets this fallback radius.
    if (axleInfos.empty() || !axleInfos[0].leftWheel.collider)
        return 0.5f;
    return axleInfos[0].leftWheel.collider->radius();
}

}  // namespace game
