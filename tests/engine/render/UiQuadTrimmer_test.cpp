// The UI's quads cut to their visible parts: what is left out, what stays whole, and (through
// the real GL renderer) that the picture is the one the whole quads give.

#include "engine/render/UiQuadTrimmer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

using namespace sw;

namespace {

// A ring of 128² texels like the HUD's buttons: alpha 0 inside and in the corners.
TexturePtr ringTexture(Texture2D::Filter filter = Texture2D::Filter::Mipmapped,
                       Texture2D::Wrap wrap = Texture2D::Wrap::Clamp) {
    auto t = std::make_shared<Texture2D>(128, 128, "ring");
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = std::hypot(x + 0.5f - 64.0f, y + 0.5f - 64.0f);
            const float a = std::clamp(6.0f - std::fabs(d - 55.0f), 0.0f, 1.0f);
            t->setPixel(x, y, Color(0.9f, 0.3f, 0.1f, a));
        }
    t->filter = filter;
    t->wrap = wrap;
    return t;
}

// A frame's outline: 40² texels, a 4-texel opaque border around a fully transparent middle.
TexturePtr outlineTexture() {
    auto t = std::make_shared<Texture2D>(40, 40, "outline");
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool edge = x < 4 || y < 4 || x >= 36 || y >= 36;
            t->setPixel(x, y, edge ? Color(0.2f, 0.8f, 0.3f, 1.0f) : Color(0, 0, 0, 0));
        }
    t->filter = Texture2D::Filter::Linear;
    t->wrap = Texture2D::Wrap::Clamp;
    return t;
}

// A button's disc: opaque white inside, an antialiased edge, alpha 0 in the corners.
TexturePtr discTexture() {
    auto t = std::make_shared<Texture2D>(128, 128, "disc");
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = std::hypot(x + 0.5f - 64.0f, y + 0.5f - 64.0f);
            t->setPixel(x, y, Color(1, 1, 1, std::clamp(63.0f - d, 0.0f, 1.0f)));
        }
    return t;
}

TexturePtr opaqueTexture() {
    auto t = std::make_shared<Texture2D>(64, 64, "opaque");
    t->fill(Color(0.3f, 0.4f, 0.9f, 1.0f));
    return t;
}

void addRect(UiDrawList& l, const Texture2D* t, float x, float y, float w, float h,
             uint32_t rgba = 0xFFFFFFFFu, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    const float xy[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    l.addQuad(t, xy, uv, rgba);
}

// Pixel centres inside the list's triangles, as the rasteriser counts them (each triangle's
// bounding pixels tested against its edges; the quads are rectangles, so a point in either
// triangle of a quad is in the quad).
std::vector<uint8_t> coverage(const UiDrawList& l, int w, int h) {
    std::vector<uint8_t> hit(static_cast<size_t>(w) * h, 0);
    for (const UiDrawCommand& c : l.commands)
        for (uint32_t i = c.firstIndex; i + 6 <= c.firstIndex + c.indexCount; i += 6) {
            const UiVertex& a = l.vertices[l.indices[i]];
            const UiVertex& b = l.vertices[l.indices[i + 2]];
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    if (px >= a.x && px < b.x && py >= a.y && py < b.y)
                        hit[static_cast<size_t>(y) * w + x] = 1;
                }
        }
    return hit;
}

size_t count(const std::vector<uint8_t>& v) {
    return static_cast<size_t>(std::count(v.begin(), v.end(), uint8_t{1}));
}

// The texture coordinate each vertex of the trimmed list carries is the whole quad's at that
// point: the pieces sample exactly what the quad did.
void expectSameMapping(const UiDrawList& out, float x0, float y0, float w, float h) {
    for (const UiDrawCommand& c : out.commands)
        for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
            const UiVertex& v = out.vertices[out.indices[i]];
            EXPECT_NEAR(v.u, (v.x - x0) / w, 1e-5f);
            EXPECT_NEAR(v.v, (v.y - y0) / h, 1e-5f);
        }
}

const UiQuadTrimmer::GpuOnly kNoTargets = [](const Texture2D&) { return false; };

}  // namespace

TEST(UiQuadTrimmer, LeavesOutOnlyWhatCannotShow) {
    struct Case {
        const char* name;
        TexturePtr texture;
        float size;    // pixels along each side
        bool shrinks;  // fewer pixels drawn than the whole quad
        bool plain;    // opaque white pieces drawn untextured
    };
    const Case cases[] = {
        {"ring magnified", ringTexture(), 160, true, false},
        {"ring at its size", ringTexture(), 128, true, false},
        {"ring minified, mipmapped", ringTexture(), 80, true, false},
        // Heavily minified, each cell's footprint reaches into the ring: nothing to leave out.
        {"ring minified 4 times", ringTexture(), 32, false, false},
        // Nearest texels: a piece's coordinates, rounded differently, could pick the next texel
        // at a texel's edge, so such quads stay whole.
        {"ring, nearest", ringTexture(Texture2D::Filter::Nearest), 100, false, false},
        {"ring repeating", ringTexture(Texture2D::Filter::Linear, Texture2D::Wrap::Repeat), 100,
         true, false},
        {"opaque", opaqueTexture(), 100, false, false},
        {"disc", discTexture(), 150, true, true},
        {"disc minified", discTexture(), 90, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiDrawList in, out;
        addRect(in, c.texture.get(), 10, 20, c.size, c.size);
        UiQuadTrimmer trimmer;
        trimmer.trim(in, out, kNoTargets, 1);
        const int W = 200, H = 200;
        const std::vector<uint8_t> whole = coverage(in, W, H), cut = coverage(out, W, H);
        ASSERT_EQ(out.commands.size(), c.plain ? 2u : 1u);
        EXPECT_EQ(out.commands[0].texture, c.texture.get());
        std::vector<uint8_t> plain(static_cast<size_t>(W) * H, 0);
        if (c.plain) {
            EXPECT_EQ(out.commands[1].texture, nullptr);
            UiDrawList plainOnly = out;
            plainOnly.commands.erase(plainOnly.commands.begin());
            plain = coverage(plainOnly, W, H);
            EXPECT_GT(count(plain), 0u);
        }
        if (c.shrinks) {
            EXPECT_LT(count(cut), count(whole));
        } else {
            EXPECT_EQ(count(cut), count(whole));
            if (!c.plain) {
                EXPECT_EQ(out.indices, in.indices);
            }
        }
        expectSameMapping(out, 10, 20, c.size, c.size);
        // Every pixel whose sample can reach a texel with alpha above 0 is still drawn: the
        // bilinear neighbours of its texture coordinate, and at a mipmapped minification the
        // texels its mip level's neighbours average (the nearest level, within √2 of the scale).
        const Texture2D& t = *c.texture;
        const float scale = t.width() / c.size;
        const bool mips = t.filter == Texture2D::Filter::Mipmapped && scale > 1.0f;
        const int reach = mips ? static_cast<int>(std::ceil(3.0f * scale)) : 1;
        const bool wraps = t.wrap == Texture2D::Wrap::Repeat;
        int lost = 0, tinted = 0;
        for (int y = 20; y < 20 + static_cast<int>(c.size); ++y)
            for (int x = 10; x < 10 + static_cast<int>(c.size); ++x) {
                const bool drawn = cut[static_cast<size_t>(y) * W + x];
                const bool untextured = plain[static_cast<size_t>(y) * W + x];
                if (drawn && !untextured)
                    continue;
                const int tx = static_cast<int>((x + 0.5f - 10) / c.size * t.width());
                const int ty = static_cast<int>((y + 0.5f - 20) / c.size * t.height());
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx) {
                        int sx = tx + dx, sy = ty + dy;
                        if (wraps) {
                            sx = (sx % t.width() + t.width()) % t.width();
                            sy = (sy % t.height() + t.height()) % t.height();
                        } else {
                            sx = std::clamp(sx, 0, t.width() - 1);
                            sy = std::clamp(sy, 0, t.height() - 1);
                        }
                        const Color p = t.getPixel(sx, sy);
                        if (!drawn && p.a > 0.0f)
                            ++lost;
                        // Drawn without the texture: every texel it may read is opaque white.
                        if (untextured && (p.r < 1.0f || p.g < 1.0f || p.b < 1.0f || p.a < 1.0f))
                            ++tinted;
                    }
            }
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(tinted, 0);
    }
}

TEST(UiQuadTrimmer, DropsInvisibleQuadsAndKeepsWhatItCannotJudge) {
    TexturePtr outline = outlineTexture(), ring = ringTexture();
    Texture2D glyphs(64, 64, "glyphs", Texture2D::Format::Alpha8);
    UiDrawList in, out;
    // The middle of a nine-slice outline (its transparent centre stretched): nothing shows.
    addRect(in, outline.get(), 50, 50, 300, 200, 0xFFFFFFFFu, 0.25f, 0.25f, 0.75f, 0.75f);
    // Colour with alpha 0 at every corner, untextured: leaves every pixel as it was.
    addRect(in, nullptr, 0, 0, 400, 300, 0x00FFFFFFu);
    const size_t keptFrom = in.indices.size();
    // A picture drawn on the GPU (the corner map): its CPU pixels say nothing.
    addRect(in, ring.get(), 0, 0, 160, 160);
    in.commands.back().clipW = 1;  // its own command, as a clip change makes one
    // A rotated ring: not axis-aligned, drawn whole.
    const float xy[8] = {100, 0, 200, 100, 100, 200, 0, 100};
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    in.addQuad(ring.get(), xy, uv, 0xFFFFFFFFu, 0, 0, 2, 2);
    // One byte a texel (the glyphs): not examined.
    addRect(in, &glyphs, 0, 0, 64, 64);
    UiQuadTrimmer trimmer;
    const Texture2D* target = ring.get();
    trimmer.trim(
        in, out, [&](const Texture2D& t) { return &t == target; }, 1);
    ASSERT_EQ(out.commands.size(), 3u);
    EXPECT_EQ(out.commands[0].texture, ring.get());
    EXPECT_EQ(out.commands[0].clipW, 1);
    EXPECT_EQ(out.commands[1].clipW, 2);
    EXPECT_EQ(out.commands[2].texture, &glyphs);
    const std::vector<uint32_t> kept(in.indices.begin() + static_cast<long>(keptFrom),
                                     in.indices.end());
    EXPECT_EQ(out.indices, kept);

    // The same ring, now judged by its pixels, is cut; a command past the end of the index
    // list is dropped rather than read.
    UiDrawList again;
    in.commands.push_back({nullptr, static_cast<uint32_t>(in.indices.size()), 6});
    trimmer.trim(in, again, kNoTargets, 2);
    ASSERT_EQ(again.commands.size(), 3u);
    EXPECT_EQ(again.commands[0].texture, ring.get());
    EXPECT_GT(again.commands[0].indexCount, 6u);  // in pieces around the hole
    // Tables for the two RGBA textures judged (outline, ring), none for the glyphs.
    EXPECT_EQ(trimmer.tableCount(), 2u);
}

// The HUD's kinds of quads over a backdrop, drawn whole and trimmed: the same picture.
class UiTrimmedPicture : public ::testing::TestWithParam<bool> {};

TEST_P(UiTrimmedPicture, MatchesTheWholeQuads) {
    const bool gles = GetParam();
    WindowOptions opts;
    opts.width = 640;
    opts.height = 360;
    opts.gles = gles;
    opts.offscreen = true;
    opts.vsync = false;
    Window window(opts);
    ASSERT_TRUE(window.ok()) << window.error();
    Renderer renderer(window);
    ASSERT_TRUE(renderer.ok());

    TexturePtr ring = ringTexture(), outline = outlineTexture(), disc = discTexture();
    TexturePtr nearest = ringTexture(Texture2D::Filter::Nearest);
    TexturePtr repeating = ringTexture(Texture2D::Filter::Linear, Texture2D::Wrap::Repeat);
    UiDrawList list;
    // A striped backdrop, so a pixel left out or blended twice shows.
    for (int i = 0; i < 16; ++i)
        addRect(list, nullptr, static_cast<float>(i * 40), 0, 40, 360,
                i % 2 ? 0xFF204060u : 0xFF80A0C0u);
    const float sizes[] = {200, 128, 77, 40, 23};
    float x = 4;
    for (float s : sizes) {
        addRect(list, ring.get(), x, 4, s, s, 0xC0FFFFFFu);
        addRect(list, nearest.get(), x, 210, s * 0.7f, s * 0.7f);
        x += s + 6;
    }
    addRect(list, repeating.get(), 300, 150, 150, 90, 0xFFFFFFFFu, -0.2f, -0.1f, 1.3f, 1.2f);
    // Tinted white discs, as the round buttons draw them, and a ring over one.
    addRect(list, disc.get(), 20, 300, 56, 56, 0xB0402010u);
    addRect(list, disc.get(), 90, 270, 90, 90, 0xC0303030u);
    addRect(list, ring.get(), 90, 270, 90, 90, 0xFFFFFFFFu);
    addRect(list, disc.get(), 190, 250, 110, 110, 0xFFFFFFFFu);
    addRect(list, outline.get(), 470, 150, 160, 120);
    // A nine-slice outline: corners, edges and the stretched middle.
    const float b = 4.0f / 40.0f;
    addRect(list, outline.get(), 470, 280, 8, 8, 0xFFFFFFFFu, 0, 0, b, b);
    addRect(list, outline.get(), 478, 280, 140, 8, 0xFFFFFFFFu, b, 0, 1 - b, b);
    addRect(list, outline.get(), 478, 288, 140, 60, 0xFFFFFFFFu, b, b, 1 - b, 1 - b);

    auto draw = [&](bool trim) {
        renderer.setUiTrimming(trim);
        renderer.beginFrame();
        renderer.drawUi(list);
        renderer.endFrame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer.readPixels(rgba, w, h));
        return rgba;
    };
    const std::vector<uint8_t> whole = draw(false), trimmed = draw(true);
    const char* dir = std::getenv("SITEWORK_TEST_TMP");
    const std::string base =
        std::string(dir ? dir : "/tmp") + "/ui_trimmed_" + (gles ? "gles" : "gl");
    Screenshot::writePng(base + "_whole.png", whole, 640, 360);
    Screenshot::writePng(base + "_cut.png", trimmed, 640, 360);
    ASSERT_EQ(whole.size(), trimmed.size());
    int worst = 0, differing = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i % 4 == 3)
            continue;  // the window's alpha is not shown
        const int d = std::abs(int(whole[i]) - int(trimmed[i]));
        worst = std::max(worst, d);
        differing += d > 0;
    }
    // The pieces interpolate the same coordinates; rounding may move a filtered value by one.
    EXPECT_LE(worst, 1);
    EXPECT_LT(differing, 200);
}

INSTANTIATE_TEST_SUITE_P(Contexts, UiTrimmedPicture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GlEs3" : "Gl33"; });
