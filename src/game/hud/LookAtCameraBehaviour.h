#pragma once
// A billboard that turns about the vertical axis only to face the camera: it looks at the
// point (camera x, own y, camera z).

#include "engine/core/Component.h"

namespace game {

class LookAtCameraBehaviour : public sw::Component {
public:
    void update() override;
};

}  // namespace game
