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
    craterData = TerrainBrush::alphas(*tex);
    saved.assign(tData->alphamaps().begin(), tData->alphamaps().end());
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
    tData->getAlphamapsFlat(r.x0, r.y0, w, h, work_);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const float a = craterData[size_t(row) * w + col];
            float* cell = &work_[(size_t(row) * w + col) * layers];
            for (int l = 0; l < layers; ++l)
                cell[l] += l == kDugLayer ? a : -a;
        }
    tData->setAlphamapsFlat(r.x0, r.y0, w, h, work_);
    if (touched_.width <= 0) {
        touched_ = r;
    } else {
        int x1 = std::max(touched_.x0 + touched_.width, r.x0 + w);
        int y1 = std::max(touched_.y0 + touched_.height, r.y0 + h);
        touched_.x0 = std::min(touched_.x0, r.x0);
        touched_.y0 = std::min(touched_.y0, r.y0);
        touched_.width = x1 - touched_.x0;
        touched_.height = y1 - touched_.y0;
    }
}

void TextureChanger::onDisable() {
    // The paint stays over scene loads and goes only when the game quits.
    if (sw::Engine::instance().quitRequested())
        restore();
}

void TextureChanger::restore() {
    if (!tData || touched_.width <= 0 || saved.size() != tData->alphamaps().size())
        return;
    const size_t rowLen = size_t(touched_.width) * layers;
    std::vector<float> region(rowLen * touched_.height);
    for (int row = 0; row < touched_.height; ++row)
        std::copy_n(saved.begin() + (size_t(touched_.y0 + row) * xRes + touched_.x0) * layers,
                    rowLen, region.begin() + size_t(row) * rowLen);
    tData->setAlphamapsFlat(touched_.x0, touched_.y0, touched_.width, touched_.height, region);
    touched_ = {};
}

}  // namespace game
