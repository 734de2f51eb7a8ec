#pragma once
// Builds the building site into a scene: the terrain (drawn, solid, tagged "terrain"), the
// pond with its water volume, and the dressing that makes it read as a site at a glance.

#include <memory>

#include "engine/core/Scene.h"
#include "engine/terrain/TerrainData.h"

namespace game {

class SiteBuilder {
public:
    // Returns the terrain's object.
    static sw::GameObject& build(sw::Scene& scene);
    // The terrain data of the last build (the site is generated once and copied per load, so
    // digging in one run of a level does not carry into the next).
    static std::shared_ptr<sw::TerrainData> freshTerrain();
};

}  // namespace game
