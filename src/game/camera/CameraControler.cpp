/*
 * Turns vehicle-switch and camera-setting events into a choice between the follow and orbit
 * cameras. A vehicle switch stores the vehicle's anchor object, aims the orbit camera at its first
 * anchor and selects view 0. Later view changes find their anchor through that stored object, so a
 * vehicle must have been switched to before the follow views get a target.
 */
#include "game/camera/CameraControler.h"

#include "engine/core/Log.h"
#include "game/camera/CameraDefault.h"
#include "game/camera/SmoothFollow.h"
#include "game/core/EventManager.h"

namespace game {

void CameraControler::onEnable() {
    EventManager::SwitchVehicleControlsEvent.add(*this, &CameraControler::DefaultCameraPos);
    EventManager::CameraSettingEvent.add(*this, &CameraControler::CameraPos);
}

void CameraControler::onDisable() {
    EventManager::SwitchVehicleControlsEvent.remove(*this, &CameraControler::DefaultCameraPos);
    EventManager::CameraSettingEvent.remove(*this, &CameraControler::CameraPos);
}

void CameraControler::DefaultCameraPos(sw::GameObject* vehicle) {
    if (!vehicle)
        return;
    sw::Log::info("player name : ", vehicle->name());
    sw::GameObject* campos = vehicle->child("campos");
    // Anchor 0 serves the chase view and the orbit, anchor 1 the close view.
    if (!campos || campos->transform().childCount() < 2) {
        sw::Log::error("CameraControler: ", vehicle->name(),
                       " needs a \"campos\" child with two anchors");
        return;
    }
    // Must be set before CameraPos(0), which reads it to find the follow target.
    playerCamPos = campos;
    if (CameraDefault* orbit = orbitCam.get())
        orbit->TargetLookAt = campos->child(0);
    CameraPos(0);
    // Comes after CameraPos has set target, distance and height; otherwise the camera would jump
    // to the old vehicle's spot.
    if (SmoothFollow* follow = cam.get())
        follow->snap();
}

void CameraControler::CameraPos(int index) {
    SmoothFollow* follow = cam.get();
    CameraDefault* orbit = orbitCam.get();
    if (!follow || !orbit)
        return;
    if (index == 1) {
        follow->distance = 1.0f;
        follow->height = 0.1f;
    } else {
        follow->distance = 10.0f;
        follow->height = 5.0f;
        // The orbit view needs no anchor lookup, since DefaultCameraPos already gave that camera
        // its target.
        if (index > 1) {
            follow->setEnabled(false);
            orbit->setEnabled(true);
            return;
        }
    }
    sw::GameObject* campos = playerCamPos.get();
    if (!campos || campos->transform().childCount() <= index)
        return;
    follow->target = campos->child(index);
    follow->setEnabled(true);
    orbit->setEnabled(false);
}

void CameraControler::ChangeCamera() {
    // Cycles through 0, 1, 2 and back to 0.
    count = count + 1 > 2 ? 0 : count + 1;
    CameraPos(count);
}

}  // namespace game
