/*
 * Orbits a target by turning input into yaw, pitch and a wanted distance, then easing the camera
 * towards the resulting point. Each late update runs input, zoom, orbit position and smoothing in
 * that order, as each step feeds the next. The eased position and the smoothing velocities carry
 * over between frames, and start() seeds them from the placed camera.
 */
#include "game/camera/CameraDefault.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

void CameraDefault::start() {
    Distance = sw::Mathf::Clamp(Distance, DistanceMin, DistanceMax);
    mouseX = 0.0f;
    mouseY = 10.0f;
    startingDistance = desiredDistance = Distance;
    // Smoothing begins where the camera stands, not at the world origin.
    position = transform().position();
}

// Leaves position alone, so the camera glides back instead of jumping.
void CameraDefault::Reset() {
    mouseX = 0.0f;
    mouseY = 10.0f;
    Distance = desiredDistance = startingDistance;
}

// Whole turns are removed before clamping: 400 with limits -40 and 80 becomes 40.
float CameraDefault::ClampAngle(float angle, float min, float max) {
    while (angle < -360.0f || angle > 360.0f) {
        if (angle < -360.0f)
            angle += 360.0f;
        if (angle > 360.0f)
            angle -= 360.0f;
    }
    return sw::Mathf::Clamp(angle, min, max);
}

sw::Vector3 CameraDefault::CalculatePosition(float rotationX, float rotationY,
                                             float distance) const {
    sw::GameObject* t = TargetLookAt.get();
    sw::Vector3 origin = t ? t->transform().position() : sw::Vector3{};
    // With both angles 0 and distance 5, the camera sits 5 units from the target along negative z.
    // Without a target the orbit centre is the world origin.
    return origin + sw::Quaternion::Euler(rotationX, rotationY, 0) * sw::Vector3{0, 0, -distance};
}

void CameraDefault::lateUpdate() {
    sw::GameObject* t = TargetLookAt.get();
    if (!t)
        return;
    mouseX += sw::Input::getAxis("Horizontal2") * X_MouseSensitivity;
    mouseY -= sw::Input::getAxis("Vertical2") * Y_MouseSensitivity;
    mouseY = ClampAngle(mouseY, Y_MinLimit, Y_MaxLimit);
    float wheel = sw::Input::getAxis("Mouse ScrollWheel");
    // Tiny wheel values are ignored. With sensitivity 5, a wheel value of 0.1 at distance 8 asks
    // for 7.5.
    if (wheel < -0.01f || wheel > 0.01f)
        desiredDistance =
            sw::Mathf::Clamp(Distance - wheel * MouseWheelSensitivity, DistanceMin, DistanceMax);

    const float dt = sw::Time::deltaTime();
    Distance =
        sw::Mathf::SmoothDamp(Distance, desiredDistance, velocityDistance, DistanceSmooth, dt);
    // Pitch turns about the x axis, so mouseY is passed first.
    desiredPosition = CalculatePosition(mouseY, mouseX, Distance);

    position.x = sw::Mathf::SmoothDamp(position.x, desiredPosition.x, velX, X_Smooth, dt);
    position.y = sw::Mathf::SmoothDamp(position.y, desiredPosition.y, velY, Y_Smooth, dt);
    // z shares X_Smooth so that both horizontal axes ease at the same rate.
    position.z = sw::Mathf::SmoothDamp(position.z, desiredPosition.z, velZ, X_Smooth, dt);
    transform().setPosition(position);
    transform().lookAt(t->transform());
}

}  // namespace game
