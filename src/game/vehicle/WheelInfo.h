#pragma once
// One wheel of an axle: its collider, the visible wheel that follows it, and what the drive
// step handed it.

namespace sw {
class WheelCollider;
class Transform;
}  // namespace sw

namespace game {

struct WheelInfo {
    sw::WheelCollider* collider = nullptr;  // the wheel's physics
    sw::Transform* visual = nullptr;        // the visible wheel, moved to the collider's pose
    float torque = 0.0f;                    // drive torque for this wheel (N·m)
    float brakeTorque = 0.0f;               // brake torque for this wheel (N·m)
    bool slip = false;                      // the wheel slipped in this step
};

}  // namespace game
