/*
 * Places the camera behind and above its target, either at once through snap() or eased each late
 * update. The easing keeps no state of its own: it starts from the heading and height the camera's
 * transform has now.
 */
#include "game/camera/SmoothFollow.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace game {

void SmoothFollow::snap() {
    sw::GameObject* t = target.get();
    if (!t)
        return;
    sw::Transform& tt = t->transform();
    float yaw = tt.eulerAngles().y;
    // Only yaw is used, so the target's pitch and roll don't swing the camera.
    sw::Vector3 p =
        tt.position() - sw::Quaternion::Euler(0, yaw, 0) * sw::Vector3::forward() * distance;
    p.y = tt.position().y + height;
    transform().setPosition(p);
    transform().lookAt(tt);
}

void SmoothFollow::lateUpdate() {
    sw::GameObject* t = target.get();
    if (!t)
        return;
    sw::Transform& tt = t->transform();
    const float dt = sw::Time::deltaTime();
    float wantedYaw = tt.eulerAngles().y;
    float wantedHeight = tt.position().y + height;
    float yaw = transform().eulerAngles().y;
    float h = transform().position().y;
    // LerpAngle takes the short way round, from 350 to 10 through 0. At dt 0.02 and damping 3 it
    // closes 6% of the gap.
    yaw = sw::Mathf::LerpAngle(yaw, wantedYaw, rotationDamping * dt);
    h = sw::Mathf::Lerp(h, wantedHeight, heightDamping * dt);
    sw::Vector3 p =
        tt.position() - sw::Quaternion::Euler(0, yaw, 0) * sw::Vector3::forward() * distance;
    p.y = h;
    transform().setPosition(p);
    transform().lookAt(tt);
}

}  // namespace game
