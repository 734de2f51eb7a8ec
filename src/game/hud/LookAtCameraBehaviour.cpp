#include "game/hud/LookAtCameraBehaviour.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void LookAtCameraBehaviour::update() {
    sw::Camera* cam = sw::Camera::main();
    if (!cam)
        return;
    sw::Vector3 c = cam->transform().position();
    sw::Vector3 own = transform().position();
    // Straight above or below: no horizontal direction to face.
    if ((c.x - own.x) * (c.x - own.x) + (c.z - own.z) * (c.z - own.z) < 1e-8f)
        return;
    transform().lookAt(sw::Vector3{c.x, own.y, c.z});
}

}  // namespace game
