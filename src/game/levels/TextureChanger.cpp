/*
 * Paints the dug ground layer into the terrain's alphamap while the bucket is under the ground.
 * Each update reads the probe's static result from ExcavatorDiging and stamps the brush at the hit
 * point. Before a stamp changes the map, keepWeights saves the unpainted weights of the area, and
 * restore writes them back when the game quits. The saved block always matches the rectangle
 * touched_, so the two have to change together.
 */
#include "game/levels/TextureChanger.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/terrain/Terrain.h"
#include "game/levels/ExcavatorDiging.h"

namespace game {

void TextureChanger::start() {
    sw::Terrain* terrain = sw::Terrain::activeTerrain();
    tData = terrain ? terrain->terrainData() : nullptr;
    if (!tData) {
        sw::Log::warning("TextureChanger: no active terrain; nothing will be painted");
        return;
    }
    corner_ = terrain->corner();
    yRes = xRes = tData->alphamapResolution();
    layers = tData->alphamapLayers();
    if (!tex)
        tex = TerrainBrush::makeTexture(kBrushSize, 0.45f);
    // Taken once, as the brush doesn't change between stamps; work_ is sized to match, with one
    // weight per layer for each brush pixel.
    craterData = TerrainBrush::alphas(*tex);
    saved.clear();
    work_.resize(craterData.size() * size_t(layers));
    touched_ = {};
}

void TextureChanger::update() {
    if (ExcavatorDiging::isdigg)
        stamp(ExcavatorDiging::hitPoint);
}

void TextureChanger::stamp(sw::Vector3 worldPoint) {
    if (!tData || !tex || craterData.empty() || layers <= 0)
        return;
    const int w = tex->width(), h = tex->height();
    BrushRegion r = TerrainBrush::place(worldPoint - corner_, tData->size(), xRes, yRes, w, h);
    if (r.width <= 0)
        return;
    // Has to come before the write below, or the saved weights would already contain this stamp's
    // paint.
    keepWeights(r.x0, r.y0, w, h);
    tData->getAlphamapsFlat(r.x0, r.y0, w, h, work_);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const float a = craterData[size_t(row) * w + col];
            float* cell = &work_[(size_t(row) * w + col) * layers];
            // The dug layer gains what each other layer loses: with two layers and an alpha of
            // 0.25, a cell with none of the dug layer goes from 0 and 1 to 0.25 and 0.75.
            for (int l = 0; l < layers; ++l)
                cell[l] += l == kDugLayer ? a : -a;
        }
    tData->setAlphamapsFlat(r.x0, r.y0, w, h, work_);
}

void TextureChanger::keepWeights(int x0, int y0, int w, int h) {
    BrushRegion grown{x0, y0, w, h};
    if (touched_.width > 0) {
        // The kept area is the box around all stamps: columns 10 to 14 joined with 13 to 17 give
        // x0 10, x1 18 and width 8.
        const int x1 = std::max(touched_.x0 + touched_.width, x0 + w);
        const int y1 = std::max(touched_.y0 + touched_.height, y0 + h);
        grown.x0 = std::min(touched_.x0, x0);
        grown.y0 = std::min(touched_.y0, y0);
        grown.width = x1 - grown.x0;
        grown.height = y1 - grown.y0;
        // A stamp inside the kept box needs no saving, which spares the map read while the bucket
        // digs in one place.
        if (grown == touched_)
            return;
    }
    // Outside the rectangle kept so far nothing has been painted yet: the map holds the
    // start's weights there. Inside it, the kept ones.
    std::vector<float>& weights = grownWeights_;
    weights.resize(size_t(grown.width) * grown.height * layers);
    tData->getAlphamapsFlat(grown.x0, grown.y0, grown.width, grown.height, weights);
    const size_t rowLen = size_t(touched_.width) * layers;
    // Puts the old block back over the fresh read, row by row at its offset in the larger box,
    // because the map there is already painted. On the first stamp the width is 0 and nothing is
    // copied.
    for (int row = 0; row < touched_.height && touched_.width > 0; ++row)
        std::copy_n(saved.begin() + size_t(row) * rowLen, rowLen,
                    weights.begin() + ((size_t(touched_.y0 - grown.y0 + row) * grown.width) +
                                       (touched_.x0 - grown.x0)) *
                                          layers);
    // Swapping leaves the old buffer in grownWeights_, where the next growth can reuse its memory.
    saved.swap(weights);
    touched_ = grown;
}

void TextureChanger::onDisable() {
    // The paint stays over scene loads and goes only when the game quits.
    if (sw::Engine::instance().quitRequested())
        restore();
}

void TextureChanger::restore() {
    // The size test keeps a block that doesn't fit the rectangle from being written; clearing both
    // afterwards makes a second call do nothing.
    if (!tData || touched_.width <= 0 ||
        saved.size() != size_t(touched_.width) * touched_.height * layers)
        return;
    tData->setAlphamapsFlat(touched_.x0, touched_.y0, touched_.width, touched_.height, saved);
    touched_ = {};
    saved.clear();
}

}  // namespace game
