#pragma once
// Turns its object steadily: RotationAmount degrees per second about its own axes.

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace game {

class RotateBehaviour : public sw::Component {
public:
    sw::Vector3 RotationAmount{0.0f, 0.0f, 0.0f};  // degrees per second (x, y, z)

    void update() override;
};

}  // namespace game
