/*
 * Keeps a wheel's settings and hands out the state that the vehicle solver last wrote: spin,
 * compression and ground hit. Setters filter bad numbers before the solver can use them. Enabling
 * registers the wheel with the scene's PhysicsWorld, and disabling or destroying it takes it out
 * again.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw {

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    // Null once onDisable has run, so a wheel is not removed twice.
    if (world_)
        world_->removeWheel(*this);
}

namespace {
// Zero, negative and non-finite values leave the current setting in place; the solver divides by
// the radius.
float positive(float v, float fallback, const char* what) {
    if (std::isfinite(v) && v > 0.0f)
        return v;
    Log::warning("WheelCollider: ignoring ", what, " ", v);
    return fallback;
}
}  // namespace

void WheelCollider::setRadius(float r) {
    radius_ = positive(r, radius_, "radius");
}
void WheelCollider::setMass(float m) {
    mass_ = positive(m, mass_, "mass");
}
void WheelCollider::setSuspensionDistance(float d) {
    suspensionDistance_ = std::isfinite(d) ? std::max(0.0f, d) : suspensionDistance_;
}

void WheelCollider::setMotorTorque(float torque) {
    // No wake request is needed here, since the solver wakes the body for any non-zero motor
    // torque.
    motorTorque_ = std::isfinite(torque) ? torque : 0.0f;
}

void WheelCollider::setBrakeTorque(float torque) {
    float t = std::isfinite(torque) ? std::max(0.0f, torque) : 0.0f;
    // Releasing the brake must wake a parked body (it may stand on a slope).
    if (t < brakeTorque_)
        wakeRequest_ = true;
    brakeTorque_ = t;
}

float WheelCollider::rpm() const {
    // Radians per second to turns per minute: 10 rad/s gives about 95.5.
    return omega_ * 60.0f / (2.0f * Mathf::PI);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_)
        return false;
    hit = hit_;
    return true;
}

void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    Vector3 up = t.up().normalized();
    // With a suspension distance of 0.3 and a compression of 0.1, the centre hangs 0.2 below the
    // top of the travel.
    position = t.transformPoint(center_) - up * (suspensionDistance_ - compression_);
    // Spin is applied first and steering second, so the axle turns with the steering.
    rotation = t.rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::up()) *
               Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

RigidBody* WheelCollider::attachedRigidbody() const {
    return gameObject().getComponentInParent<RigidBody>();
}

void WheelCollider::configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
    RigidBody* body = attachedRigidbody();
    if (!body) {
        Log::warning("WheelCollider on '", gameObject().name(), "' has no body to configure");
        return;
    }
    auto& bi = body->internal();
    // Stored on the body, so the last call from any of its wheels wins.
    bi.substepSpeedThreshold = std::max(0.0f, speedThreshold);
    bi.substepsBelow = std::clamp(stepsBelow, 1, 100);
    bi.substepsAbove = std::clamp(stepsAbove, 1, 100);
}

void WheelCollider::onEnable() {
    world_ = &gameObject().scene().system<PhysicsWorld>();
    world_->addWheel(*this);
    // A sleeping body would otherwise not be simulated with its new wheel.
    wakeRequest_ = true;
}

void WheelCollider::onDisable() {
    if (world_)
        world_->removeWheel(*this);
    world_ = nullptr;
    // Makes getGroundHit return false instead of an old contact.
    grounded_ = false;
}

}  // namespace sw
