#pragma once
// Keeps only the vehicle the orbit camera looks at simulated and audible, and lets a right or
// middle mouse click on a tagged vehicle make it the orbit camera's target. For scenes that
// aim the orbit camera at vehicle objects themselves; the gameplay scene's rig aims at an
// anchor inside the vehicle and does without it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"

namespace game {

class VehicleChanger : public sw::Component {
public:
    std::vector<sw::Ref<sw::GameObject>> vehicles;  // objects tagged "Vehicle" (every frame)
    sw::RaycastHit hit;                             // the last click's ray-cast hit

    void update() override;
};

}  // namespace game
