#pragma once
// The terrain component: places a TerrainData in the scene with its corner at the object's
// position (the object's rotation and scale are not applied). The data is shared: several
// terrains, the renderer and game code may hold the same TerrainData.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/terrain/TerrainData.h"

namespace sw {

class Terrain : public Component {
public:
    Terrain() = default;
    explicit Terrain(std::shared_ptr<TerrainData> data) : terrainData_(std::move(data)) {}

    const std::shared_ptr<TerrainData>& terrainData() const { return terrainData_; }
    void setTerrainData(std::shared_ptr<TerrainData> data) { terrainData_ = std::move(data); }

    // World position of the corner (sample row 0, column 0 at height 0).
    Vector3 corner() const;
    // World height of the surface under a world point (clamped to the terrain's extent).
    float sampleHeight(Vector3 worldPoint) const;
    // Unit surface normal under a world point.
    Vector3 sampleNormal(Vector3 worldPoint) const;

    // The most recently enabled terrain that is still enabled, or null.
    static Terrain* activeTerrain();

    void onEnable() override;
    void onDisable() override;
    ~Terrain() override;

private:
    std::shared_ptr<TerrainData> terrainData_;
};

}  // namespace sw
