/*
 * Keeps a trailer's wheels in step with its tractor. start finds the tractor through the joint and
 * counts the wheels; each physics step then poses every wheel visual from its collider and sets
 * brake or rolling torque according to the tractor's brake flag.
 */
#include "game/vehicle/TrailerController.h"

#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/CarController.h"

namespace game {

void TrailerController::start() {
    joint = getComponent<sw::Joint>();
    // The tractor is looked up once here. With no joint or no connected body it stays empty, and
    // the trailer rolls without braking.
    sw::RigidBody* body = joint ? joint->connectedBody() : nullptr;
    tractor = body ? &body->gameObject() : nullptr;
    // Fixed at start, so axles added later would not change each wheel's share of the brake
    // torque.
    axleNo = 2.0f * static_cast<float>(trailerAxleInfos.size());
}

void TrailerController::fixedUpdate() {
    UpdateWheelVisuals(trailerAxleInfos);
}

void TrailerController::UpdateWheelVisuals(std::vector<TrailerAxleInfo>& axles) {
    for (TrailerAxleInfo& axle : axles) {
        UpdateWheel(axle.leftWheel);
        UpdateWheel(axle.rightWheel);
    }
}

bool TrailerController::tractorBrakes() const {
    // A missing tractor or one without a controller counts as not braking.
    sw::GameObject* t = tractor.get();
    CarController* car = t ? t->getComponent<CarController>() : nullptr;
    return car && car->brake;
}

void TrailerController::UpdateWheel(WheelInfo& wheel) {
    if (!wheel.collider)
        return;
    // The visual is optional; a wheel without one still gets its torques below.
    if (wheel.visual) {
        sw::Vector3 position;
        sw::Quaternion rotation;
        wheel.collider->getWorldPose(position, rotation);
        wheel.visual->setPositionAndRotation(position, rotation);
    }
    // The total is split per wheel: two axles make 4 wheels, so 100000 gives 25000 each. The
    // axleNo test avoids dividing by zero before start has counted them.
    if (tractorBrakes() && axleNo > 0.0f) {
        // The motor torque keeps its last value while braking.
        wheel.collider->setBrakeTorque(trailerBrakeTorque / axleNo);
    } else {
        // Brake torque has to be cleared explicitly, or the wheel would stay braked after the
        // tractor lets go.
        wheel.collider->setBrakeTorque(0.0f);
        wheel.collider->setMotorTorque(kRollingTorque);
    }
}

}  // namespace game
