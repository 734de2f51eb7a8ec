#pragma once
// Lowers the terrain under the excavator's bucket while it is in the ground: every frame the
// bucket's ground probe reports digging (ExcavatorDiging::isdigg), a crater brush centred on
// the probe's hit point is stamped into the height map, each sample lowered by the brush's
// alpha times DepthofDigg. Only the brush's region is read and written, so the physics
// height field and the renderer update only there.
//
// Heights never go below the terrain's floor (0) nor above 1 (the range the physics height
// field is built with): a crater stamped past the floor would leave the collider. The
// heights as they were at start are written back when the component is disabled (leaving
// the scene, quitting), over the rectangle the stamps touched.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture2D.h"
#include "engine/terrain/TerrainData.h"
#include "game/levels/TerrainBrush.h"

namespace game {

class Digg : public sw::Component {
public:
    // Side of the crater brush made when the scene gives none: 11 samples, 5.5 m on the site,
    // a little wider than the bucket so its sides show.
    static constexpr int kBrushSize = 11;
    // Depth removed per frame at brush alpha 1, as a fraction of the terrain's height.
    float DepthofDigg = 0.00025f;
    sw::TexturePtr DiggTexture;  // the crater brush; its alpha is the strength

    std::shared_ptr<sw::TerrainData> tData;  // the active terrain's data, taken at start
    std::vector<float> saved;                // the whole height map at start, row-major
    int xRes = 0, yRes = 0;                  // height map samples per row and per column
    std::vector<float> craterData;           // the brush's alphas, in the texture's order

    void start() override;
    void update() override;
    void onDisable() override;

    // One stamp centred on a world point (what update does while digging).
    void stamp(sw::Vector3 worldPoint);
    // Height samples that differ from the start, and the lowest of them in metres (the
    // crater's bottom; the start height where nothing changed) for QA dumps.
    int changedSamples() const;
    float lowestChangedMetres() const;

private:
    void restore();

    sw::Vector3 corner_;       // the terrain's corner in the world
    std::vector<float> work_;  // one region's heights (no allocation per stamp)
    BrushRegion touched_;      // union of the regions stamped since start
    bool wasDigging_ = false;  // the diagnostic line is written when digging begins
};

}  // namespace game
