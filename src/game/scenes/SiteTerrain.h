#pragma once
// Generates the building site's height and splat maps from SiteLayout.

#include <memory>

#include "engine/terrain/TerrainData.h"

namespace game {

class SiteTerrain {
public:
    // A new TerrainData of the site's size with the site's heights and ground layers.
    static std::shared_ptr<sw::TerrainData> generate();
};

}  // namespace game
