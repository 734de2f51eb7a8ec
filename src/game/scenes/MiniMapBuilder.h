#pragma once
// The gameplay scene's maps and the small pieces of dressing around them: the minimap in the
// HUD's top-right corner and its camera, the full-screen map with its own camera and close
// button, the markers only the maps draw (each vehicle's "VMapPoint", the level's parking zones,
// the pond), the pins the player drops on the full map, and the site's billboards, beacons and
// scrolling arrow board. Call after the HUD canvas, the vehicles and the levels exist.

#include "engine/core/Scene.h"

namespace game {

class MiniMapBuilder {
public:
    // Pixel size of the minimap's render texture (square).
    static constexpr int kTextureSize = 256;

    static void build(sw::Scene& scene);
};

}  // namespace game
