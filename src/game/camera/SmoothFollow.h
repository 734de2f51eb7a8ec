#pragma once
// A follow camera: every frame (after the other updates) it places its object `distance`
// behind the target's heading and `height` above it, easing its heading and height towards
// the target's, and looks at the target.

#include "engine/core/GameObject.h"

namespace game {

class SmoothFollow : public sw::Component {
public:
    sw::Ref<sw::GameObject> target;  // followed object (its transform)
    float distance = 10.0f;          // behind the target, metres
    float height = 5.0f;             // above the target, metres
    float rotationDamping = 3.0f;    // heading easing per second
    float heightDamping = 2.0f;      // height easing per second

    void lateUpdate() override;
    // Puts the camera on its resting spot at once (after a target change or a teleport).
    void snap();
};

}  // namespace game
