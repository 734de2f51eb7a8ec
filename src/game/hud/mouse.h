#pragma once
// Finds the point of the world under the pointer: every frame a ray from the main camera
// through the pointer, at most 1000 m, against the default ray-cast layers; a hit is kept in
// mousepos (a miss keeps the last point).

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace game {

class mouse : public sw::Component {
public:
    static inline sw::Vector3 mousepos{0.0f, 0.0f, 0.0f};
    // Whether this frame's ray hit something (mousepos is this frame's point, not an old one).
    static inline bool hitThisFrame = false;

    // The pointer's screen position: the first finger down, else the mouse.
    static sw::Vector2 pointerPosition();

    void update() override;
};

}  // namespace game
