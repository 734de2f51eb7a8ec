#include "game/hud/MiniMap.h"

#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"

namespace game {

void MiniMap::lateUpdate() {
    sw::GameObject* t = target_.live();
    // Without a target the map stays where it last looked.
    if (!t || !mapCamera)
        return;
    sw::Vector3 p = t->transform().position();
    float yaw = rotateWithTarget ? t->transform().eulerAngles().y : 0.0f;
    // Looking down (pitch 90), turned so that the target's heading is the picture's up.
    sw::Quaternion look = sw::Quaternion::Euler(90.0f, yaw, 0.0f);
    sw::Vector3 up = look * sw::Vector3::up();  // the picture's up, on the ground
    float ahead = mapCamera->orthographicSize * lookAhead;
    mapCamera->transform().setPositionAndRotation(
        {p.x + up.x * ahead, kCameraHeight, p.z + up.z * ahead}, look);
}

}  // namespace game
