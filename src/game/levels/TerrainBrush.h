#pragma once
// The brush the terrain digging stamps: a small texture whose alpha says how strongly each
// sample under it is dug or painted, and where it lands on a map for a world point.

#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Texture2D.h"

namespace game {

// A w x h region of a map starting at column x0, row y0.
struct BrushRegion {
    int x0 = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;

    bool operator==(const BrushRegion&) const = default;
};

class TerrainBrush {
public:
    // A square brush texture: alpha 1 over the inner `core` fraction of the radius, falling
    // smoothly to 0 at the rim (the corners stay 0), colour white.
    static sw::TexturePtr makeTexture(int size, float core = 0.35f);
    // The alpha of every pixel in the texture's stored order (row by row from its first
    // stored row), 0..1.
    static std::vector<float> alphas(const sw::Texture2D& texture);

    // Where a w x h brush lands on a map of resX x resY samples for a point given relative to
    // the terrain's corner, on a terrain of the given extent: the point's fraction of the
    // extent (clamped to 0..1) times the resolution, truncated, is the brush's centre; the
    // centre is clamped so the brush lies wholly inside the map. For an odd size the upper
    // bound is one less than for an even one (res - (w + 1) / 2), so the region never reaches
    // past the map's last column or row. A brush larger than the map gets an empty region.
    static BrushRegion place(sw::Vector3 localPoint, sw::Vector3 terrainSize, int resX, int resY,
                             int w, int h);
};

}  // namespace game
