/*
 * Turns the finger or mouse position into a camera ray each frame and publishes the hit through
 * statics, so readers need no reference to the component.
 */
#include "game/hud/mouse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace game {

sw::Vector2 mouse::pointerPosition() {
    if (sw::Input::touchCount() > 0)
        return sw::Input::getTouch(0).position;
    sw::Vector3 m = sw::Input::mousePosition();
    return {m.x, m.y};
}

void mouse::update() {
    // Cleared before the camera check, so a frame without a main camera also reports no hit.
    hitThisFrame = false;
    sw::Camera* cam = sw::Camera::main();
    if (!cam)
        return;
    sw::Vector2 p = pointerPosition();
    sw::Ray ray = cam->screenPointToRay({p.x, p.y, 0.0f});
    sw::RaycastHit hit;
    if (gameObject().scene().system<sw::PhysicsWorld>().raycast(ray.origin, ray.direction, hit,
                                                                1000.0f)) {
        mousepos = hit.point;
        hitThisFrame = true;
    }
}

}  // namespace game
