#pragma once
// The small map's visibility and the full-screen map. Level 3 starts without the small map.
// zoom() (the map button, or M while the game runs) opens the full-screen map: its camera on,
// the driving camera and the HUD hidden, the close button shown, time stopped. Cross() (the
// close button, or M again) goes back and sets the time scale to 1.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace sw {
class Camera;
}

namespace game {

class MapController : public sw::Component {
public:
    sw::GameObject* mainCanvas = nullptr;     // the HUD canvas
    sw::GameObject* minimapCanvas = nullptr;  // the small map
    // The cameras are switched, not their objects: the rig beside the driving camera keeps
    // running and listening.
    sw::Camera* mapCamera = nullptr;     // the full-screen map's camera
    sw::Camera* MainCamera = nullptr;    // the driving camera
    sw::GameObject* crossBtn = nullptr;  // the full-screen map's close button (its panel)

    bool isOpen() const { return open_; }

    void start() override;
    void update() override;
    void zoom();
    void Cross();

private:
    // The HUD is hidden by making it see-through and deaf to pointers rather than switching it
    // off: its components keep their event handlers, in their order, while the map is open.
    void setHudHidden(bool hidden);

    bool open_ = false;
    float hudAlpha_ = 1.0f;
    bool hudBlocks_ = true;
    bool hudInteractable_ = true;
};

}  // namespace game
