#pragma once
// Scrolls a texture across its object's surface: after every per-frame update the offset grows
// by uvAnimationRate times the frame's duration and, while the renderer is enabled, is written
// into the renderer's own copy of its material. The offset keeps growing while it is hidden.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace game {

class ScrollBehaviour : public sw::Component {
public:
    int materialIndex = 0;
    sw::Vector2 uvAnimationRate{1.0f, 0.0f};  // texture widths per second
    std::string textureName = "_MainTex";
    sw::Vector2 uvOffset{0.0f, 0.0f};

    void lateUpdate() override;

private:
    bool warned_ = false;
};

}  // namespace game
