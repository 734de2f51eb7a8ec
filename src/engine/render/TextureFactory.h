#pragma once
// Procedural textures drawn at start-up from tileable value noise: the four ground layers, water,
// vehicle paint, track treads, the hatched parking zone and the particle sprite. Each call draws
// a new texture; callers keep and share the result. Seeds make them repeatable.

#include <cstdint>

#include "engine/render/Texture2D.h"

namespace sw {

class TextureFactory {
public:
    static TexturePtr grass(int size = 256, uint32_t seed = 1);
    static TexturePtr dugEarth(int size = 256, uint32_t seed = 2);
    static TexturePtr gravel(int size = 256, uint32_t seed = 3);
    static TexturePtr concrete(int size = 256, uint32_t seed = 4);
    static TexturePtr sand(int size = 256, uint32_t seed = 5);
    static TexturePtr water(int size = 256, uint32_t seed = 6);
    // Slightly mottled paint of the given colour (machine bodies).
    static TexturePtr paint(Color base, int size = 128, uint32_t seed = 7);
    // Track plates across the texture's v direction, for a scrolling tread.
    static TexturePtr tracks(int size = 128);
    // Border of `borderPx` pixels of the border colour with diagonal hatching inside.
    static TexturePtr hatchedZone(Color borderColor, Color hatch, int size = 256,
                                  int borderPx = 14);
    // White disc fading to transparent at the edge (smoke and sand particles).
    static TexturePtr softParticle(int size = 64);
    static TexturePtr white();
    // Fine grey grain with a mean of 0.5 (red channel), tiling: detail for surfaces drawn from
    // a coarser picture.
    static TexturePtr grain(int size = 128, uint32_t seed = 9);

    // Tileable fractal value noise in [0, 1]; x and y in texels of a texture of side `period`.
    static float noise(float x, float y, int period, int octaves, uint32_t seed);
};

}  // namespace sw
