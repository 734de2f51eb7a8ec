#pragma once
// The site's solid edges: the compound's fence (open at the gate) as thick invisible walls
// along the drawn panels, and walls standing just outside the terrain's border, so that no
// machine can leave the terrain or slip through the fence at speed.

#include "engine/core/Scene.h"

namespace game {

class SiteBoundary {
public:
    static void build(sw::Scene& scene, sw::GameObject& parent);
};

}  // namespace game
