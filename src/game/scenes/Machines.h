#pragma once
// Puts the two machines under the vehicles' parent: child 0 the dump truck, child 1 the
// excavator.

#include "engine/core/Scene.h"

namespace game {

class Machines {
public:
    static void build(sw::Scene& scene, sw::GameObject& vehiclesParent);
};

}  // namespace game
