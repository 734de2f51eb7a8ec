/*
 * Overwrites the world pose after each frame's updates, so the pitch and roll inherited from the
 * parent do not stay on the marker.
 */
#include "game/hud/MapMarker.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

namespace game {

void MapMarker::lateUpdate() {
    const sw::Transform* parent = transform().parent();
    if (!parent)
        return;
    sw::Vector3 p = parent->position();
    float yaw = followHeading ? parent->eulerAngles().y : 0.0f;
    transform().setPositionAndRotation({p.x, height, p.z}, sw::Quaternion::Euler(0.0f, yaw, 0.0f));
}

}  // namespace game
