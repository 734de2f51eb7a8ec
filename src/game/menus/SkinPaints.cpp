/*
 * Draws the skin textures pixel by pixel from a table of looks and holds the materials that wear
 * them. texture() draws a skin on the first request and keeps it in a static cache, so later calls
 * return the same object. The two material getters likewise build their material once, with the
 * factory paint on it. Changing mainTexture on a shared material therefore repaints whatever uses
 * that material.
 */
#include "game/menus/SkinPaints.h"

#include <cassert>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/TextureFactory.h"

namespace game {
namespace {

constexpr int kSize = 128;

struct Look {
    const char* name;
    sw::Color base;    // body colour
    sw::Color accent;  // stripes or blotches
    enum Pattern { Plain, Diagonal, Camouflage, Band } pattern;
};

// Truck 0..3, excavator 4..7. Factory yellow first for both; the others differ in hue and
// pattern so each reads at a glance on a small screen.
const Look kLooks[8] = {
    {"经典黄", sw::Color::hex(0xF2B705), sw::Color::hex(0xF2B705), Look::Plain},
    {"消防红", sw::Color::hex(0xC62828), sw::Color::hex(0xF2F2EE), Look::Band},
    {"海军蓝", sw::Color::hex(0x1F5FAE), sw::Color::hex(0xE8EEF4), Look::Diagonal},
    {"迷彩绿", sw::Color::hex(0x5C6B35), sw::Color::hex(0x2F3A1E), Look::Camouflage},
    {"经典黄", sw::Color::hex(0xF2B705), sw::Color::hex(0xF2B705), Look::Plain},
    {"警示橙", sw::Color::hex(0xF26B1D), sw::Color::hex(0x1E1E1E), Look::Diagonal},
    {"冰川白", sw::Color::hex(0xE9ECEF), sw::Color::hex(0x2B78C2), Look::Band},
    {"曜石黑", sw::Color::hex(0x26292C), sw::Color::hex(0xD9A826), Look::Diagonal},
};

sw::Color mix(sw::Color a, sw::Color b, float t) {
    // Clamping lets draw() pass steep ramps that run far outside 0..1: the ends become solid
    // colour and only the short slope between them blends.
    t = sw::Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

sw::TexturePtr draw(int skin) {
    const Look& look = kLooks[skin];
    auto t = std::make_shared<sw::Texture2D>(kSize, kSize, std::string("skin ") + look.name);
    // One seed per skin: the two yellow skins share a colour but get their mottle from different
    // seeds, 40 and 44.
    const uint32_t seed = 40 + static_cast<uint32_t>(skin);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // A faint mottle so large panels do not look flat.
            const float mottle = sw::TextureFactory::noise(float(x), float(y), kSize, 3, seed);
            sw::Color c = look.base;
            switch (look.pattern) {
                case Look::Plain:
                    break;
                case Look::Band: {
                    // One wide band a metre apart, with soft edges.
                    const float v = float(y) / kSize;
                    const float d = std::fabs(v - 0.62f);
                    // The band is centred at 0.62 of the height: full accent up to 0.085 from the
                    // centre, then fading to the base at 0.11, a soft edge of about three pixels.
                    c = mix(look.base, look.accent, (0.11f - d) * 40.0f);
                    break;
                }
                case Look::Diagonal: {
                    // Two diagonal stripes per metre; the sum x + y keeps them tileable.
                    const float s = std::fmod(float(x + y) / kSize * 2.0f, 1.0f);
                    // s repeats every 64 steps of x + y, twice across the 128 pixels. At x + y =
                    // 64, s is 0 and (0.5 - 0.32) * 30 = 5.4 clamps to full accent; at 32, s is
                    // 0.5 and the negative result clamps to the base.
                    c = mix(look.base, look.accent, (std::fabs(s - 0.5f) - 0.32f) * 30.0f);
                    break;
                }
                case Look::Camouflage: {
                    // The shifted seed keeps the blotches from following the mottle.
                    const float n =
                        sw::TextureFactory::noise(float(x), float(y), kSize, 2, seed + 100);
                    const sw::Color light = mix(look.base, sw::Color::hex(0xA89F6A), 0.55f);
                    // Low noise gives dark blotches and high noise light ones; from 0.42 to 0.6
                    // the base colour stays.
                    c = n < 0.42f ? look.accent : n > 0.6f ? light : look.base;
                    break;
                }
            }
            // A mottle of 0.5 leaves the colour as it is, 0 darkens it by 8% and 1 brightens it by
            // 8%.
            const float shade = 0.92f + 0.16f * mottle;
            t->setPixel(x, y, {c.r * shade, c.g * shade, c.b * shade, 1.0f});
        }
    }
    t->markDirty();
    return t;
}

sw::MaterialPtr bodyMaterial(const char* name) {
    auto m = std::make_shared<sw::Material>(sw::Color::white(), name);
    m->specular = 0.35f;  // as the machines' other paint
    return m;
}

}  // namespace

const sw::TexturePtr& SkinPaints::texture(int skin) {
    assert(skin >= 0 && skin < 8);
    // Static, so a returned reference stays valid for the program run.
    static std::array<sw::TexturePtr, 8> cache;
    sw::TexturePtr& t = cache[static_cast<size_t>(skin)];
    if (!t)
        t = draw(skin);
    return t;
}

std::array<sw::TexturePtr, 4> SkinPaints::truckTextures() {
    return {texture(0), texture(1), texture(2), texture(3)};
}

std::array<sw::TexturePtr, 4> SkinPaints::excavatorTextures() {
    return {texture(4), texture(5), texture(6), texture(7)};
}

const sw::MaterialPtr& SkinPaints::truckMaterial() {
    // The lambda runs on the first call only, so skin 0 is just the starting paint and later calls
    // do not overwrite one put on since.
    static const sw::MaterialPtr m = [] {
        auto mat = bodyMaterial("truck skin paint");
        mat->mainTexture = texture(0);
        return mat;
    }();
    return m;
}

const sw::MaterialPtr& SkinPaints::excavatorMaterial() {
    static const sw::MaterialPtr m = [] {
        auto mat = bodyMaterial("excavator skin paint");
        mat->mainTexture = texture(4);
        return mat;
    }();
    return m;
}

const char* SkinPaints::name(int skin) {
    assert(skin >= 0 && skin < 8);
    return kLooks[skin].name;
}

sw::Color SkinPaints::baseColour(int skin) {
    assert(skin >= 0 && skin < 8);
    return kLooks[skin].base;
}

}  // namespace game
