#pragma once
// Builds the recover action of the gameplay scene: the round button `Canvas/RecoverButton`
// (key R) under the canvas, and the VehicleRecovery that does the work, on its own object so
// that it also recovers a machine that has fallen off the terrain while the button is hidden.

#include "engine/core/Scene.h"

namespace game {

class RecoverControls {
public:
    // Returns the button's object.
    static sw::GameObject& build(sw::Scene& scene, sw::GameObject& canvas);
};

}  // namespace game
