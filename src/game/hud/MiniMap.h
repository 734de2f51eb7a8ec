#pragma once
// The small map in the HUD's corner: a camera looking straight down, orthographic, drawing
// into a small render texture that an Image of the HUD shows. It follows a target object,
// turning with its heading when rotateWithTarget is on. Markers are ordinary meshes on the
// map-marker layer, which the driving camera leaves out.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace sw {
class Camera;
}

namespace game {

class MiniMap : public sw::Component {
public:
    // Layer of the objects only the map cameras draw (markers).
    static constexpr int kMarkerLayer = 9;
    // Height of the map cameras above the site, and of the markers (above every prop).
    static constexpr float kCameraHeight = 120.0f;
    static constexpr float kMarkerHeight = 60.0f;

    sw::Camera* mapCamera = nullptr;  // the top-down camera (set in the scene)
    bool rotateWithTarget = true;     // heading up; off: north up
    // How far ahead of the target the picture's centre lies, as a fraction of the view's
    // half-height: the driver sees more of the road ahead than behind.
    float lookAhead = 0.4f;

    void setTarget(sw::GameObject* target) { target_ = target; }
    sw::GameObject* target() const { return target_.live(); }

    void lateUpdate() override;

private:
    sw::Ref<sw::GameObject> target_;
};

}  // namespace game
