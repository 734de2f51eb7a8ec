#pragma once
// The orbit camera: circles and looks at TargetLookAt, turned by the orbit joystick
// ("Horizontal2", "Vertical2") and zoomed by the mouse wheel, with critically damped smoothing.

#include "engine/core/GameObject.h"

namespace game {

class CameraDefault : public sw::Component {
public:
    sw::Ref<sw::GameObject> TargetLookAt;  // the point orbited and looked at
    float Distance = 0.0f;
    float DistanceMin = 3.0f;
    float DistanceMax = 10.0f;
    float mouseX = 0.0f;  // yaw, degrees
    float mouseY = 0.0f;  // pitch, degrees
    float startingDistance = 0.0f;
    float desiredDistance = 0.0f;
    float X_MouseSensitivity = 5.0f;
    float Y_MouseSensitivity = 5.0f;
    float MouseWheelSensitivity = 5.0f;
    float Y_MinLimit = -40.0f;
    float Y_MaxLimit = 80.0f;
    float DistanceSmooth = 0.05f;
    float velocityDistance = 0.0f;
    sw::Vector3 desiredPosition{};
    float X_Smooth = 0.05f;
    float Y_Smooth = 0.1f;
    float velX = 0.0f, velY = 0.0f, velZ = 0.0f;
    sw::Vector3 position{};

    void start() override;
    void lateUpdate() override;
    void Reset();

    static float ClampAngle(float angle, float min, float max);
    sw::Vector3 CalculatePosition(float rotationX, float rotationY, float distance) const;
};

}  // namespace game
