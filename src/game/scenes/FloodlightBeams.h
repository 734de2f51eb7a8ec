#pragma once
// Soft light beams from the lamps of the site's floodlight towers down to the ground they
// light: a LightBeamsControlScript on each "FloodlightTower" object, with a beam template of
// one fading line.

#include "engine/core/Scene.h"

namespace game {

class FloodlightBeams {
public:
    // Adds the beams to every floodlight tower of the scene; returns how many towers got them.
    static int build(sw::Scene& scene);
    // The beam template: a line renderer, its "RayAlphaCurve" fade and a RayBehavior.
    static sw::GameObject& makeBeam(sw::Scene& scene);
};

}  // namespace game
