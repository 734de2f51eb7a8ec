/*
 * Carves craters into the active terrain's height map and undoes them on disable. start() copies
 * the whole map and sizes the buffers; without a terrain the later calls change nothing. While
 * digging, update() passes the probe's point to stamp(), which rewrites one brush-sized region and
 * widens touched_, the rectangle restore() later puts back from the copy.
 */
#include "game/levels/Digg.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/terrain/Terrain.h"
#include "game/levels/ExcavatorDiging.h"

namespace game {

namespace {
// The smallest rectangle holding both (an empty one holds nothing).
BrushRegion unite(const BrushRegion& a, const BrushRegion& b) {
    // Without this, the empty rectangle's corner at 0,0 would stretch the first union to the map's
    // origin.
    if (a.width <= 0 || a.height <= 0)
        return b;
    // For example {10, 20, 11, 11} and {15, 18, 11, 11} give {10, 18, 16, 13}.
    int x0 = std::min(a.x0, b.x0), y0 = std::min(a.y0, b.y0);
    int x1 = std::max(a.x0 + a.width, b.x0 + b.width);
    int y1 = std::max(a.y0 + a.height, b.y0 + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

void Digg::start() {
    sw::Terrain* terrain = sw::Terrain::activeTerrain();
    tData = terrain ? terrain->terrainData() : nullptr;
    if (!tData) {
        sw::Log::warning("Digg: no active terrain; nothing will be dug");
        return;
    }
    corner_ = terrain->corner();
    xRes = yRes = tData->heightmapResolution();
    saved.assign(tData->heights().begin(), tData->heights().end());
    if (!DiggTexture)
        DiggTexture = TerrainBrush::makeTexture(kBrushSize);
    craterData = TerrainBrush::alphas(*DiggTexture);
    work_.resize(craterData.size());
    touched_ = {};
}

void Digg::update() {
    const bool digging = ExcavatorDiging::isdigg;
    if (digging != wasDigging_ && digging)
        sw::Log::info("isdig : ", digging ? "true" : "false");
    // Stored before the early return, so the end of a dig is remembered and the next one is logged
    // again.
    wasDigging_ = digging;
    if (!digging)
        return;
    stamp(ExcavatorDiging::hitPoint);
}

void Digg::stamp(sw::Vector3 worldPoint) {
    if (!tData || !DiggTexture || craterData.empty())
        return;
    const int w = DiggTexture->width(), h = DiggTexture->height();
    BrushRegion r = TerrainBrush::place(worldPoint - corner_, tData->size(), xRes, yRes, w, h);
    if (r.width <= 0)
        return;
    tData->getHeightsFlat(r.x0, r.y0, w, h, work_);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // The step is per stamp, not scaled by time: at alpha 1 and the default depth, 40
            // stamps lower a sample by 0.01.
            float& v = work_[size_t(row) * w + col];
            // Never below the floor: the height field's range ends there.
            v = std::clamp(v - craterData[size_t(row) * w + col] * DepthofDigg, 0.0f, 1.0f);
        }
    tData->setHeightsFlat(r.x0, r.y0, w, h, work_);
    touched_ = unite(touched_, r);
}

void Digg::onDisable() {
    restore();
}

void Digg::restore() {
    if (!tData) {
        sw::Log::info("ni set hua");
        return;
    }
    if (touched_.width <= 0 || saved.size() != tData->heights().size())
        return;  // nothing was dug (or the map changed size under us)
    std::vector<float> region(size_t(touched_.width) * touched_.height);
    // Rows are xRes apart in the copy but touched_.width apart in the region: with {10, 18, 16,
    // 13}, row 2 goes from 20 * xRes + 10 to 32.
    for (int row = 0; row < touched_.height; ++row)
        std::copy_n(saved.begin() + size_t(touched_.y0 + row) * xRes + touched_.x0, touched_.width,
                    region.begin() + size_t(row) * touched_.width);
    tData->setHeightsFlat(touched_.x0, touched_.y0, touched_.width, touched_.height, region);
    // Emptied so that a second disable without new stamps writes nothing.
    touched_ = {};
}

int Digg::changedSamples() const {
    if (!tData || saved.size() != tData->heights().size())
        return 0;
    auto now = tData->heights();
    int n = 0;
    for (size_t i = 0; i < saved.size(); ++i)
        n += now[i] != saved[i];
    return n;
}

float Digg::lowestChangedMetres() const {
    if (!tData || saved.size() != tData->heights().size())
        return 0.0f;
    auto now = tData->heights();
    float lowest = 1.0f;
    bool any = false;
    for (size_t i = 0; i < saved.size(); ++i)
        if (now[i] != saved[i]) {
            lowest = std::min(lowest, now[i]);
            any = true;
        }
    // Heights are fractions of the terrain's vertical size: 0.25 on a 40 m terrain gives 10 m.
    return any ? lowest * tData->size().y : 0.0f;
}

}  // namespace game
