/*
 * Makes the round brush, reads its alpha back as fractions and finds the map region it covers for
 * a point on the terrain. The functions keep no state, so one brush can serve maps of different
 * resolutions.
 */
#include "game/levels/TerrainBrush.h"

#include <algorithm>
#include <cmath>

namespace game {

sw::TexturePtr TerrainBrush::makeTexture(int size, float core) {
    auto tex = std::make_shared<sw::Texture2D>(size, size, "dig brush");
    tex->filter = sw::Texture2D::Filter::Nearest;
    tex->wrap = sw::Texture2D::Wrap::Clamp;
    const float c = (size - 1) * 0.5f;
    const float radius = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre as a fraction of the radius; in the corners it exceeds 1
            // and the clamp below turns that into alpha 0.
            float d = std::hypot(x - c, y - c) / radius;
            float t = std::clamp((d - core) / (1.0f - core), 0.0f, 1.0f);
            float a = 1.0f - t * t * (3.0f - 2.0f * t);  // smooth falloff to the rim
            tex->setPixel(x, y, sw::Color(1.0f, 1.0f, 1.0f, a));
        }
    tex->markDirty();
    return tex;
}

std::vector<float> TerrainBrush::alphas(const sw::Texture2D& texture) {
    const auto& px = texture.pixels();
    std::vector<float> out(px.size() / 4);
    // Pixels are four bytes with alpha last, so a stored 255 becomes 1.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = px[i * 4 + 3] / 255.0f;
    return out;
}

BrushRegion TerrainBrush::place(sw::Vector3 p, sw::Vector3 size, int resX, int resY, int w, int h) {
    if (w <= 0 || h <= 0 || w > resX || h > resY || !(size.x > 0.0f) || !(size.z > 0.0f))
        return {};
    float u = std::clamp(p.x / size.x, 0.0f, 1.0f);
    float v = std::clamp(p.z / size.z, 0.0f, 1.0f);
    // Clamp lets a NaN through, and converting one to int is undefined.
    if (!std::isfinite(u))
        u = 0.0f;
    if (!std::isfinite(v))
        v = 0.0f;
    int cx = static_cast<int>(u * resX);
    int cy = static_cast<int>(v * resY);
    // With 100 samples a width of 5 limits the centre to 2..97, so the last region starts at 95
    // and ends on column 99.
    cx = std::clamp(cx, w / 2, resX - (w + 1) / 2);
    cy = std::clamp(cy, h / 2, resY - (h + 1) / 2);
    return {cx - w / 2, cy - h / 2, w, h};
}

}  // namespace game
