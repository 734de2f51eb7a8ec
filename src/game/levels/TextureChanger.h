#pragma once
// Repaints the terrain's splat map under the excavator's bucket while it digs, so the crater
// shows dug earth: every frame ExcavatorDiging::isdigg is set, a paint brush centred on the
// probe's hit point adds its alpha to layer 1's weight and takes it from every other layer.
// The weights are written as they come out (neither clamped nor renormalised); the terrain's
// shader normalises them when it draws. Only the brush's region is read and written.
//
// The splat map as it was at start is written back when the game quits, over the rectangle
// the stamps touched: only that rectangle's start weights are kept (taken as the stamps first
// reach them), not a copy of the whole map.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture2D.h"
#include "engine/terrain/TerrainData.h"
#include "game/levels/TerrainBrush.h"

namespace game {

class TextureChanger : public sw::Component {
public:
    // Side of the paint brush made when the scene gives none: 13 cells, 6.5 m on the site, so
    // the dug earth shows round the crater's rim.
    static constexpr int kBrushSize = 13;
    // The layer the crater takes on (the scene's dug earth).
    static constexpr int kDugLayer = 1;

    sw::TexturePtr tex;  // the paint brush; its alpha is the strength
    std::shared_ptr<sw::TerrainData> tData;
    // The start's weights over the rectangle painted so far, [row][column][layer] flattened.
    std::vector<float> saved;
    int xRes = 0, yRes = 0;         // splat cells per row and per column
    int layers = 0;                 // texture layers
    std::vector<float> craterData;  // the brush's alphas

    void start() override;
    void update() override;
    void onDisable() override;

    // One stamp centred on a world point.
    void stamp(sw::Vector3 worldPoint);
    // Writes the start's weights back over what was painted.
    void restore();

private:
    // Grows the kept rectangle to cover a region about to be painted.
    void keepWeights(int x0, int y0, int w, int h);

    sw::Vector3 corner_;
    std::vector<float> work_;
    BrushRegion touched_;
    std::vector<float> grownWeights_;  // keepWeights' working copy, reused as it grows
};

}  // namespace game
