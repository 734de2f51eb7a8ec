#include "game/scenes/SiteTerrain.h"

#include <algorithm>
#include <cmath>

#include "game/scenes/SiteLayout.h"

namespace game {
namespace {

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Cheap smooth value noise for the hills outside the fence (deterministic).
float hash(int x, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float valueNoise(float x, float z) {
    int xi = static_cast<int>(std::floor(x)), zi = static_cast<int>(std::floor(z));
    float fx = x - xi, fz = z - zi;
    fx = fx * fx * (3 - 2 * fx);
    fz = fz * fz * (3 - 2 * fz);
    float a = hash(xi, zi), b = hash(xi + 1, zi), c = hash(xi, zi + 1), d = hash(xi + 1, zi + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz;
}

// Distance from a point outside the rectangle to it (0 inside).
float distanceOutside(const SiteRect& r, float x, float z) {
    float dx = std::max({r.x0 - x, 0.0f, x - r.x1});
    float dz = std::max({r.z0 - z, 0.0f, z - r.z1});
    return std::sqrt(dx * dx + dz * dz);
}

bool onRingRoad(float x, float z) {
    const SiteRect& c = SiteLayout::compound;
    const float i = SiteLayout::ringInset, w = SiteLayout::ringHalfWidth;
    if (!c.contains(x, z))
        return false;
    float dx = std::min(x - c.x0, c.x1 - x), dz = std::min(z - c.z0, c.z1 - z);
    float d = std::min(dx, dz);
    return std::fabs(d - i) <= w;
}

// Ground the ring road cannot run over: the pond with its banks, and the raised platform with
// its ramp and falling edges. The road's gravel stops short of them, where the land is level.
bool ringRoadBlocked(float x, float z) {
    const SiteCircle& p = SiteLayout::pond;
    if (std::hypot(x - p.x, z - p.z) < p.radius + 6.0f)
        return true;
    const SiteRect& pl = SiteLayout::platform;
    const SiteRect raised{SiteLayout::rampStartX, pl.z0, pl.x1, pl.z1};
    return distanceOutside(raised, x, z) < 4.0f;
}

}  // namespace

bool onSiteRoad(float x, float z) {
    return SiteLayout::gateRoad.contains(x, z) || (onRingRoad(x, z) && !ringRoadBlocked(x, z));
}

float SiteLayout::rampDegrees() {
    return std::atan2(platformHeight, platform.x0 - rampStartX) * 57.29578f;
}

float siteHeight(float x, float z) {
    const float g = SiteLayout::ground;
    float h = g;
    // Rolling land outside the fence, flat within 6 m of it.
    float out = distanceOutside(SiteLayout::compound, x, z);
    if (out > 0.0f) {
        float hills = (valueNoise(x / 23.0f, z / 23.0f) - 0.35f) * 4.0f +
                      (valueNoise(x / 9.0f, z / 9.0f) - 0.5f) * 0.8f;
        h += hills * smoothstep(6.0f, 30.0f, out);
    }
    // The approach road to the gate runs flat at ground level; the land beside and beyond it
    // comes down to the road over a verge, so no edge of the road is a step.
    h = g + (h - g) * smoothstep(0.0f, SiteLayout::roadVerge,
                                 distanceOutside(SiteLayout::gateRoad, x, z));
    // An earth bank along the terrain's border shows where the world ends.
    {
        const sw::Vector3 size = SiteLayout::terrainSize;
        float edge = std::min({x, z, size.x - x, size.z - z});
        h += SiteLayout::borderBankHeight *
             (1.0f - smoothstep(1.0f, SiteLayout::borderBankWidth, edge));
    }

    // Sand pit: a smooth bowl with a low rim.
    {
        const SiteCircle& p = SiteLayout::sandPit;
        float d = std::hypot(x - p.x, z - p.z);
        float bowl = -SiteLayout::sandPitDepth * (1.0f - smoothstep(p.radius * 0.45f, p.radius, d));
        float rim = SiteLayout::sandPitRim * (smoothstep(p.radius * 0.85f, p.radius, d) *
                                              (1.0f - smoothstep(p.radius, p.radius + 4.0f, d)));
        h += bowl + rim;
    }
    // Pond.
    {
        const SiteCircle& p = SiteLayout::pond;
        float d = std::hypot(x - p.x, z - p.z);
        h -= SiteLayout::pondDepth * (1.0f - smoothstep(p.radius * 0.5f, p.radius + 2.0f, d));
    }
    // Platform with a 2 m falling edge, and its ramp up from the west.
    {
        const SiteRect& pl = SiteLayout::platform;
        const float H = SiteLayout::platformHeight;
        float dz = std::max({pl.z0 - z, z - pl.z1, 0.0f});
        float dx = std::max({pl.x0 - x, x - pl.x1, 0.0f});
        float wall = H * (1.0f - smoothstep(0.0f, 2.0f, std::hypot(dx, dz)));
        float ramp = 0.0f;
        if (x >= SiteLayout::rampStartX && x <= pl.x0) {
            float outside = std::max({SiteLayout::rampZ0 - z, z - SiteLayout::rampZ1, 0.0f});
            ramp = H * (x - SiteLayout::rampStartX) / (pl.x0 - SiteLayout::rampStartX) *
                   (1.0f - smoothstep(0.0f, 1.5f, outside));
        }
        h += std::max(wall, ramp);
    }
    return h;
}

std::shared_ptr<sw::TerrainData> SiteTerrain::generate() {
    auto data = std::make_shared<sw::TerrainData>();
    data->setHeightmapResolution(SiteLayout::heightmapResolution);
    data->setSize(SiteLayout::terrainSize);
    const int n = data->heightmapResolution();
    const sw::Vector3 size = data->size();
    std::vector<float> heights(static_cast<size_t>(n) * n);
    for (int row = 0; row < n; ++row) {
        float z = size.z * row / (n - 1);
        for (int col = 0; col < n; ++col) {
            float x = size.x * col / (n - 1);
            heights[static_cast<size_t>(row) * n + col] = siteHeight(x, z) / size.y;
        }
    }
    data->setHeightsFlat(0, 0, n, n, heights);

    data->setAlphamapResolution(SiteLayout::alphamapResolution);
    data->setAlphamapLayers(SiteLayout::layers);
    const int a = data->alphamapResolution();
    const int L = SiteLayout::layers;
    std::vector<float> splat(static_cast<size_t>(a) * a * L, 0.0f);
    for (int row = 0; row < a; ++row) {
        float z = size.z * (row + 0.5f) / a;
        for (int col = 0; col < a; ++col) {
            float x = size.x * (col + 0.5f) / a;
            float w[4] = {0, 0, 0, 0};
            float grain = valueNoise(x / 3.0f, z / 3.0f);
            if (!SiteLayout::compound.contains(x, z)) {
                w[SiteLayout::kGrass] = 1.0f;
                // A worn verge along the fence.
                float out = distanceOutside(SiteLayout::compound, x, z);
                if (out < 3.0f) {
                    w[SiteLayout::kGrass] = 0.4f + 0.2f * out;
                    w[SiteLayout::kDugEarth] = 1.0f - w[SiteLayout::kGrass];
                }
            } else {
                // Trodden site ground: earth with patches of gravel.
                w[SiteLayout::kDugEarth] = 0.55f + 0.3f * grain;
                w[SiteLayout::kGravel] = 1.0f - w[SiteLayout::kDugEarth];
            }
            if (onSiteRoad(x, z) || SiteLayout::stoneYard.contains(x, z)) {
                w[0] = w[1] = w[3] = 0.0f;
                w[SiteLayout::kGravel] = 1.0f;
            }
            for (const SiteRect* pad : {&SiteLayout::padCentre, &SiteLayout::padDump,
                                        &SiteLayout::padHuts, &SiteLayout::platform}) {
                if (pad->contains(x, z)) {
                    w[0] = w[1] = w[2] = 0.0f;
                    w[SiteLayout::kConcrete] = 1.0f;
                }
            }
            // The sand pit shows pale loose sand and gravel inside its rim, so the dark dug
            // earth of a fresh crater stands out in it.
            float dp = std::hypot(x - SiteLayout::sandPit.x, z - SiteLayout::sandPit.z);
            if (dp < SiteLayout::sandPit.radius + 1.5f) {
                float t = 1.0f - smoothstep(SiteLayout::sandPit.radius - 1.0f,
                                            SiteLayout::sandPit.radius + 1.5f, dp);
                for (float& v : w)
                    v *= 1.0f - t;
                w[SiteLayout::kDugEarth] += t * 0.25f;
                w[SiteLayout::kGravel] += t * 0.75f;
            }
            float* cell = &splat[(static_cast<size_t>(row) * a + col) * L];
            for (int l = 0; l < L; ++l)
                cell[l] = w[l];
        }
    }
    data->setAlphamapsFlat(0, 0, a, a, splat);
    return data;
}

}  // namespace game
