/*
 * Builds its surfaces from hashed lattice values, so the same arguments give the same picture.
 * hash() feeds lattice(), valueNoise() blends four lattice points and noise() stacks octaves of
 * that; the surface functions use the numbers to mix a few colours and scale their brightness.
 * draw() stores the lambda as a painter, which may run after the function has returned, so nothing
 * local may be captured by reference. white() is the exception and is filled at once.
 */
#include "engine/render/TextureFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace sw {

namespace {

uint32_t hash(int x, int y, uint32_t seed) {
    // Unsigned products wrap by definition, so large or negative coordinates are fine after the
    // casts. The shifts below carry high bits down, so that neighbouring points get unrelated
    // values.
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
                 static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float lattice(int x, int y, int period, uint32_t seed) {
    // % takes the sign of its left operand, hence the second step: with period 4, x = -1 stays -1,
    // then becomes 3, and x = 4 becomes 0. Opposite edges of the texture read the same points this
    // way, which is what makes the noise tile.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // 24 bits fit a float exactly, so the result runs from 0 to 1 inclusive.
    return (hash(x, y, seed) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// The slope is zero at 0 and 1, so the lattice lines do not show as creases where cells meet.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// One octave of value noise with `cells` lattice cells across the texture.
float valueNoise(float u, float v, int cells, uint32_t seed) {
    float x = u * cells, y = v * cells;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = smooth(x - x0), fy = smooth(y - y0);
    float a = lattice(x0, y0, cells, seed), b = lattice(x0 + 1, y0, cells, seed);
    float c = lattice(x0, y0 + 1, cells, seed), d = lattice(x0 + 1, y0 + 1, cells, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

Color mix(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color scaled(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}

// A square texture painted by f(x, y) when its pixels are first needed. f is kept, so it
// captures by value.
template <class F>
TexturePtr draw(int size, const char* name, F&& f) {
    return Texture2D::painted(size, size, name, std::forward<F>(f));
}

}  // namespace

// Each octave doubles the cells and halves the weight. Dividing by the summed weights keeps the
// result in [0, 1]: three octaves weigh 0.5 + 0.25 + 0.125 = 0.875. At least one octave is needed,
// or the sum is 0. Cell counts stay whole, so the octaves all wrap at `period`.
float TextureFactory::noise(float x, float y, int period, int octaves, uint32_t seed) {
    float u = x / period, v = y / period;
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    int cells = 4;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(u, v, cells, seed + static_cast<uint32_t>(o) * 101u) * amp;
        norm += amp;
        amp *= 0.5f;
        cells *= 2;
    }
    return sum / norm;
}

TexturePtr TextureFactory::grain(int size, uint32_t seed) {
    return draw(size, "grain", [=](int x, int y) {
        // Two scales of noise around the middle grey, stretched so the grain shows.
        float n = noise(x, y, size, 3, seed) * 0.6f + lattice(x, y, size, seed + 3) * 0.4f;
        // 0.5 stays and 0.7 becomes 0.82; below about 0.19 or above 0.81 the grey clips.
        float v = Mathf::Clamp01(0.5f + (n - 0.5f) * 1.6f);
        return Color{v, v, v, 1.0f};
    });
}

TexturePtr TextureFactory::grass(int size, uint32_t seed) {
    const Color dark = Color::hex(0x667F3A), light = Color::hex(0x98A65C),
                dry = Color::hex(0xB5A468);
    return draw(size, "grass", [=](int x, int y) {
        float n = noise(x, y, size, 5, seed);
        float blades = lattice(x, y, size, seed + 7);
        float patches = noise(x, y, size, 2, seed + 50);
        // mix() clamps, so n below 0.083 is fully dark and above 0.917 fully light. The dry colour
        // then enters only where patches exceeds 0.5: 0.75 gives a share of 0.4.
        Color c = mix(dark, light, n * 1.2f - 0.1f);
        c = mix(c, dry, (patches - 0.5f) * 1.6f);
        return scaled(c, 0.9f + blades * 0.2f);
    });
}

TexturePtr TextureFactory::dugEarth(int size, uint32_t seed) {
    const Color dark = Color::hex(0x4A3222), light = Color::hex(0x7A5638);
    return draw(size, "dugEarth", [=](int x, int y) {
        float n = noise(x, y, size, 5, seed);
        float clods = noise(x, y, size, 3, seed + 9);
        float grain = lattice(x, y, size, seed + 3);
        Color c = mix(dark, light, n);
        if (clods > 0.62f)
            c = scaled(c, 1.12f);
        return scaled(c, 0.88f + grain * 0.2f);
    });
}

TexturePtr TextureFactory::gravel(int size, uint32_t seed) {
    const Color base = Color::hex(0x8C8880), stone = Color::hex(0xA9A49A),
                dark = Color::hex(0x5E5B56);
    return draw(size, "gravel", [=](int x, int y) {
        float n = noise(x, y, size, 4, seed);
        // Pebbles: small cells of noise, shaded lighter or darker, softly so the road does not
        // flicker at a distance.
        float p = valueNoise(static_cast<float>(x) / size, static_cast<float>(y) / size, size / 3,
                             seed + 11);
        float grain = lattice(x, y, size, seed + 5);
        // In the two steps below, p from 0.42 to 0.55 keeps this mix. The stone share reaches its
        // full 0.6 at p = 0.75 and the dark share its full 0.55 at p = 0.22, so no texel takes
        // both.
        Color c = mix(base, stone, n);
        c = mix(c, stone, Mathf::Clamp01((p - 0.55f) * 5.0f) * 0.6f);
        c = mix(c, dark, Mathf::Clamp01((0.42f - p) * 5.0f) * 0.55f);
        return scaled(c, 0.9f + grain * 0.18f);
    });
}

TexturePtr TextureFactory::concrete(int size, uint32_t seed) {
    const Color base = Color::hex(0xBDBAB2), stain = Color::hex(0xA29E95);
    return draw(size, "concrete", [=](int x, int y) {
        float n = noise(x, y, size, 5, seed);
        float grain = lattice(x, y, size, seed + 1);
        // Stain starts at n = 0.45. The joints below need only two of the four sides, because the
        // next tile supplies the others.
        Color c = mix(base, stain, (n - 0.45f) * 2.0f);
        // Expansion joints along the texture's edges: one slab per tile.
        if (x < 2 || y < 2)
            c = scaled(c, 0.78f);
        return scaled(c, 0.95f + grain * 0.08f);
    });
}

TexturePtr TextureFactory::sand(int size, uint32_t seed) {
    const Color base = Color::hex(0xC9A35E), light = Color::hex(0xE0C285),
                dark = Color::hex(0xA7803F);
    return draw(size, "sand", [=](int x, int y) {
        float n = noise(x, y, size, 5, seed);
        float ripples =
            std::sin((y + noise(x, y, size, 2, seed + 4) * 40.0f) * 0.25f) * 0.5f + 0.5f;
        float grain = lattice(x, y, size, seed + 2);
        // The weights can add up to 1.05, which mix() clamps to fully light.
        Color c = mix(dark, light, n * 0.8f + ripples * 0.25f);
        c = mix(base, c, 0.7f);
        return scaled(c, 0.93f + grain * 0.12f);
    });
}

TexturePtr TextureFactory::water(int size, uint32_t seed) {
    const Color deep = Color::hex(0x1E7C80, 0.85f), light = Color::hex(0x5FC2BD, 0.85f);
    return draw(size, "water", [=](int x, int y) {
        float n = noise(x, y, size, 4, seed);
        // Four whole waves cross the texture (64 texels each at size 256), so the left and right
        // edges meet. The noise shifts the phase by up to 60 texels, which bends the crests.
        float waves = std::sin((x + n * 60.0f) * 2.0f * Mathf::PI * 4.0f / size) * 0.5f + 0.5f;
        Color c = mix(deep, light, n * 0.6f + waves * 0.35f);
        if (waves > 0.93f && n > 0.5f)
            c = mix(c, Color(1, 1, 1, 0.9f), 0.5f);
        return c;
    });
}

TexturePtr TextureFactory::paint(Color base, int size, uint32_t seed) {
    return draw(size, "paint", [=](int x, int y) {
        float n = noise(x, y, size, 4, seed);
        return scaled(base, 0.94f + n * 0.1f);
    });
}

TexturePtr TextureFactory::tracks(int size) {
    const Color steel = Color::hex(0x2E3033), edge = Color::hex(0x45484C),
                gap = Color::hex(0x151617);
    const int plates = 8;
    return draw(size, "tracks", [=](int x, int y) {
        // At size 128 a plate is 16 rows: 0 and 1 are the gap, 6 and 7 the bar in the edge colour.
        // The size must be at least 8, or the modulo divides by zero.
        int period = size / plates;
        int py = y % period;
        if (py < period / 8)
            return gap;
        bool grouser = py > period / 3 && py < period / 2;
        bool rim = x < size / 10 || x > size - size / 10;
        return grouser ? edge : (rim ? edge : steel);
    });
}

TexturePtr TextureFactory::hatchedZone(Color borderColor, Color hatch, int size, int borderPx) {
    return draw(size, "hatchedZone", [=](int x, int y) {
        if (x < borderPx || y < borderPx || x >= size - borderPx || y >= size - borderPx)
            return borderColor;
        // Texels with equal x + y share a band, so the bands run diagonally, 16 texels on and 16
        // off along a row. The off bands keep the hatch colour at alpha 0, so filtering across a
        // border fades the hatch without tinting it.
        bool stripe = ((x + y) / 16) % 2 == 0;
        return stripe ? hatch : Color(hatch.r, hatch.g, hatch.b, 0.0f);
    });
}

TexturePtr TextureFactory::softParticle(int size) {
    auto t = draw(size, "softParticle", [=](int x, int y) {
        float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
        float d = std::sqrt(dx * dx + dy * dy);
        // Zero from the inscribed circle outwards, corners included. It is squared below: halfway
        // out, 0.5 gives 0.25 before the noise.
        float a = Mathf::Clamp01(1.0f - d);
        float n = noise(x, y, size, 3, 77);
        return Color(1, 1, 1, a * a * (0.7f + 0.3f * n));
    });
    // With Repeat, filtering at a border would mix in texels of the opposite side.
    t->wrap = Texture2D::Wrap::Clamp;
    return t;
}

TexturePtr TextureFactory::white() {
    auto t = std::make_shared<Texture2D>(4, 4, "white");
    t->filter = Texture2D::Filter::Nearest;
    return t;
}

}  // namespace sw
