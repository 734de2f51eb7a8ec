/*
 * Switches every tagged vehicle on or off by comparing it with the orbit camera's target, then
 * handles a mouse pick. The pick comes last and changes nothing but the target, so the picked
 * vehicle gets its controller and sound in the next update. Without a main camera or its orbit
 * component the target is null, which disables and mutes all of them.
 */
#include "game/vehicle/VehicleChanger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraDefault.h"
#include "game/vehicle/CarController.h"

namespace game {

void VehicleChanger::update() {
    sw::Camera* cam = sw::Camera::main();
    CameraDefault* orbit = cam ? cam->gameObject().getComponent<CameraDefault>() : nullptr;
    sw::GameObject* target = orbit ? orbit->TargetLookAt.get() : nullptr;

    vehicles.clear();
    for (sw::GameObject* v : gameObject().scene().findGameObjectsWithTag("Vehicle")) {
        vehicles.emplace_back(v);
        bool looked = v == target;
        if (auto* car = v->getComponent<CarController>())
            car->setEnabled(looked);
        if (auto* audio = v->getComponent<sw::AudioSource>())
            audio->setMute(!looked);
    }

    // Right (1) or middle (2) button: pick the vehicle under the mouse.
    if (!cam || !orbit || !(sw::Input::getMouseButtonDown(1) || sw::Input::getMouseButtonDown(2)))
        return;
    auto* physics = gameObject().scene().findSystem<sw::PhysicsWorld>();
    if (!physics)
        return;
    sw::Ray ray = cam->screenPointToRay(sw::Input::mousePosition());
    if (!physics->raycast(ray.origin, ray.direction, hit))
        return;
    // A vehicle's colliders sit on its children; the tag is on the body's object.
    sw::GameObject* picked = hit.rigidbody ? &hit.rigidbody->gameObject() : hit.gameObject;
    // A click on anything untagged, such as the ground, keeps the current target.
    if (picked && picked->compareTag("Vehicle"))
        orbit->TargetLookAt = picked;
}

}  // namespace game
