#pragma once
// Switches the main camera between the chase view, the close view (both the follow camera) and
// the orbit view, and re-targets them whenever a vehicle becomes active.

#include "engine/core/GameObject.h"

namespace game {

class SmoothFollow;
class CameraDefault;

class CameraControler : public sw::Component {
public:
    sw::Ref<SmoothFollow> cam;             // the follow camera on the main camera
    sw::Ref<CameraDefault> orbitCam;       // the orbit camera
    sw::Ref<sw::GameObject> playerCamPos;  // the active vehicle's "campos"
    int count = 0;  // last view chosen by ChangeCamera: 0 chase, 1 close, 2 orbit

    void onEnable() override;
    void onDisable() override;

    void DefaultCameraPos(sw::GameObject* vehicle);
    void CameraPos(int index);
    void ChangeCamera();
};

}  // namespace game
