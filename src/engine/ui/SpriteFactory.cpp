/*
 * Draws the UI's icons and panels on the CPU and hands them out as shared sprites. A factory
 * method passes a key and a drawing function to cached(), which runs the function only on a miss.
 * The drawing function creates a Painter, layers shapes with paint(), cuts holes with erase() and
 * finishes with sprite(). Shapes are signed distances in texture pixels with y down, so they
 * combine by arithmetic: min joins two shapes, max keeps their overlap, negation turns one inside
 * out, and fabs(d) - w keeps a band reaching w to either side of the outline. Layer order matters,
 * since later paint covers earlier paint and an erase cuts through everything below it.
 */
#include "engine/ui/SpriteFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"

namespace sw {

namespace {

// Signed distances in pixels (negative inside).
float sdCircle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
// hw and hh are the outer half extents with the rounding included, so raising r rounds the corners
// without growing the box. r should not exceed either of them.
float sdRoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    float qx = std::fabs(x - cx) - hw + r;
    float qy = std::fabs(y - cy) - hh + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The first term measures outside the inner box that is left after shrinking by r, the second
    // inside it. With hw = hh = 18 and r = 16, a point on the middle of the left edge has qx = 16
    // and qy = -2, giving 16 + 0 - 16 = 0, exactly on the outline.
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
// Distance to the nearest point of the segment, less halfWidth, which gives a stroke with round
// ends. The caps reach halfWidth beyond a and b, so strokes that share an end point join without a
// notch.
float sdSegment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
    // h is the position of the nearest point along the segment, 0 at a and 1 at b. The lower bound
    // on the divisor keeps a zero-length segment from dividing by zero; it then acts as a disc
    // around a.
    float h = Mathf::Clamp01((pax * bax + pay * bay) / std::max(bax * bax + bay * bay, 1e-6f));
    return std::hypot(pax - bax * h, pay - bay * h) - halfWidth;
}
// Simple polygon (points in either winding; concave is fine).
float sdPolygon(float x, float y, const std::vector<std::pair<float, float>>& p) {
    // Starts far outside, so an empty point list returns 1e9 and paints nothing.
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        float ex = p[j].first - p[i].first, ey = p[j].second - p[i].second;
        float wx = x - p[i].first, wy = y - p[i].second;
        float h = Mathf::Clamp01((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-6f));
        d = std::min(d, std::hypot(wx - ex * h, wy - ey * h));
        // Even-odd test: an edge toggles inside when it spans y and the point lies on the proper
        // side of it. All three true is a crossing in one direction, all three false in the other,
        // which is why the winding is irrelevant. Using >= at one end and < at the other counts a
        // vertex shared by two edges once.
        bool c1 = y >= p[i].second, c2 = y<p[j].second, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            inside = !inside;
    }
    return inside ? -d : d;
}

// Paints shapes given as signed distance functions, with one pixel of anti-aliasing, over
// what was painted before.
class Painter {
public:
    Painter(int w, int h, const std::string& name) : tex_(std::make_shared<Texture2D>(w, h, name)) {
        // Transparent but white, so linear filtering at the rim of a white shape blends white with
        // white and only the alpha fades.
        tex_->fill(Color(1, 1, 1, 0));
        tex_->filter = Texture2D::Filter::Linear;
        tex_->wrap = Texture2D::Wrap::Clamp;
    }
    int w() const { return tex_->width(); }
    int h() const { return tex_->height(); }

    // Calls sd once for each pixel before returning, so a shape may capture the caller's locals by
    // reference. The alpha of c scales the coverage, which makes translucent layers possible.
    void paint(const std::function<float(float, float)>& sd, Color c) {
        auto& px = tex_->pixels();
        for (int y = 0; y < h(); ++y) {
            for (int x = 0; x < w(); ++x) {
                // Samples at the pixel centre, hence the half pixel added to both coordinates.
                float d = sd(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Coverage falls from 1 at half a pixel inside the outline to 0 at half a pixel
                // outside; a centre exactly on the outline gets 0.5.
                float cov = Mathf::Clamp01(0.5f - d) * c.a;
                if (cov <= 0.0f)
                    continue;
                uint8_t* p = &px[(static_cast<size_t>(y) * w() + x) * 4];
                float da = p[3] / 255.0f;
                // Source-over blending with colours that are not premultiplied by alpha, so mix
                // has to divide by the resulting alpha. Half coverage on an empty pixel stores
                // alpha 128 and the undiluted colour of c. da is read beforehand because p[3] is
                // overwritten below.
                float oa = cov + da * (1 - cov);
                auto mix = [&](float src, uint8_t dst) {
                    float v = (src * cov + dst / 255.0f * da * (1 - cov)) / std::max(oa, 1e-6f);
                    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
                };
                p[0] = mix(c.r, p[0]);
                p[1] = mix(c.g, p[1]);
                p[2] = mix(c.b, p[2]);
                p[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
            }
        }
    }
    // Cuts a shape out (makes it transparent).
    void erase(const std::function<float(float, float)>& sd) {
        auto& px = tex_->pixels();
        for (int y = 0; y < h(); ++y) {
            for (int x = 0; x < w(); ++x) {
                float d = sd(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // The complement of the coverage in paint(): 0 well inside the shape, 0.5 on its
                // outline, 1 outside. Only alpha is scaled; the colour bytes stay as painted.
                float keep = Mathf::Clamp01(d + 0.5f);
                uint8_t* p = &px[(static_cast<size_t>(y) * w() + x) * 4];
                p[3] = static_cast<uint8_t>(std::lround(p[3] * keep));
            }
        }
    }
    // Call this last. The sprite shares the painter's texture instead of copying it, and the
    // texture is marked dirty here, not in paint() or erase().
    SpritePtr sprite() {
        tex_->markDirty();
        return Sprite::whole(tex_);
    }

private:
    TexturePtr tex_;
};

// Created on first use. The map holds a reference to each sprite, so a sprite stays alive until
// clearCache() even when no element shows it.
std::map<std::string, SpritePtr>& cache() {
    static std::map<std::string, SpritePtr> c;
    return c;
}

// The key must contain every parameter that changes the picture, otherwise two variants would
// share one sprite. make must not return null, because the result is renamed to the key: a panel
// of radius 16 ends up named roundedPanel16. Callers with equal keys get the same object, so
// changing its borders or pixels changes it for all of them.
SpritePtr cached(const std::string& key, const std::function<SpritePtr()>& make) {
    auto& c = cache();
    if (auto it = c.find(key); it != c.end())
        return it->second;
    SpritePtr s = make();
    s->name = key;
    return c[key] = s;
}

constexpr int kIcon = 128;  // icon textures are kIcon x kIcon
const Color kWhite = Color::white();

}  // namespace

// Sprites still held elsewhere remain valid; the next request for the same key draws a new,
// separate one.
void SpriteFactory::clearCache() {
    cache().clear();
}

SpritePtr SpriteFactory::white() {
    return cached("white", [] {
        Painter p(4, 4, "white");
        // A constant distance far below -0.5 gives full coverage to all 16 pixels, with no soft
        // edge.
        p.paint([](float, float) { return -10.0f; }, kWhite);
        return p.sprite();
    });
}

SpritePtr SpriteFactory::roundedPanel(int radius) {
    // Clamped before the key is built, so 0 and negative radii share the entry of radius 1.
    radius = std::max(radius, 1);
    return cached("roundedPanel" + std::to_string(radius), [radius] {
        // Two corners plus four pixels. Radius 16 gives a 36 pixel texture with borders of 17,
        // which leaves a 2 pixel centre to stretch; the extra border pixel keeps the whole corner
        // arc out of the stretched part.
        int size = radius * 2 + 4;
        Painter p(size, size, "roundedPanel");
        float half = static_cast<float>(size) * 0.5f;
        p.paint(
            [&](float x, float y) {
                return sdRoundBox(x, y, half, half, half, half, static_cast<float>(radius));
            },
            kWhite);
        SpritePtr s = p.sprite();
        float b = static_cast<float>(radius + 1);
        s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = b;
        return s;
    });
}

SpritePtr SpriteFactory::roundedOutline(int radius, int thickness) {
    radius = std::max(radius, 1);
    // Needs the radius clamped first, since std::clamp requires its lower bound not to exceed the
    // upper. A thickness of at most the radius also keeps the line within the borders of radius +
    // 1.
    thickness = std::clamp(thickness, 1, radius);
    return cached("roundedOutline" + std::to_string(radius) + "_" + std::to_string(thickness),
                  [radius, thickness] {
                      int size = radius * 2 + 4;
                      Painter p(size, size, "roundedOutline");
                      float half = static_cast<float>(size) * 0.5f;
                      float t = static_cast<float>(thickness);
                      p.paint(
                          [&](float x, float y) {
                              float d = sdRoundBox(x, y, half, half, half, half,
                                                   static_cast<float>(radius));
                              // Keeps the band from d = -t to d = 0, so the line grows inwards and
                              // the texture edge does not cut it. With t = 3, d = -1 gives max(-1,
                              // -2) = -1 and is painted, while d = -5 gives max(-5, 2) = 2 and
                              // stays clear.
                              return std::max(d, -d - t);
                          },
                          kWhite);
                      SpritePtr s = p.sprite();
                      float b = static_cast<float>(radius + 1);
                      s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = b;
                      return s;
                  });
}

SpritePtr SpriteFactory::circle() {
    return cached("circle", [] {
        Painter p(kIcon, kIcon, "circle");
        // Radius 63 in a half size of 64 leaves one pixel for the soft edge to reach zero inside
        // the texture.
        p.paint([](float x, float y) { return sdCircle(x, y, 64, 64, 63); }, kWhite);
        return p.sprite();
    });
}

// The fraction is of the diameter: w is half the band's width, and the band runs from radius 63 -
// 2w to 63. The default 0.12 gives w = 7.56 and an inner radius of about 47.9; at the upper limit
// of 0.5 the hole closes to a point.
SpritePtr SpriteFactory::ring(float thicknessFraction) {
    float t = Mathf::Clamp(thicknessFraction, 0.02f, 0.5f);
    // The key holds thousandths, 0.12 becoming ring120, so fractions that round alike share
    // whichever ring was drawn first.
    return cached("ring" + std::to_string(std::lround(t * 1000)), [t] {
        Painter p(kIcon, kIcon, "ring");
        float w = 63.0f * t;
        p.paint([&](float x, float y) { return std::fabs(sdCircle(x, y, 64, 64, 63 - w)) - w; },
                kWhite);
        return p.sprite();
    });
}

SpritePtr SpriteFactory::joystickBase() {
    return cached("joystickBase", [] {
        Painter p(kIcon, kIcon, "joystickBase");
        p.paint([](float x, float y) { return sdCircle(x, y, 64, 64, 63); }, Color(1, 1, 1, 0.35f));
        // Covers radii 55 to 63, ending on the same outline as the soft disc beneath.
        p.paint([](float x, float y) { return std::fabs(sdCircle(x, y, 64, 64, 59)) - 4; }, kWhite);
        // Four small direction marks.
        for (int i = 0; i < 4; ++i) {
            // Each mark is a triangle centred 46 pixels out and pointing away from the middle:
            // (tx, ty) runs outwards, (nx, ny) sideways. For i = 0 the tip is at (118, 64), 54
            // pixels out and so one short of the ring, with base corners at (102, 71) and (102,
            // 57).
            float a = static_cast<float>(i) * Mathf::PI * 0.5f;
            float cx = 64 + std::cos(a) * 46, cy = 64 + std::sin(a) * 46;
            float tx = std::cos(a) * 8, ty = std::sin(a) * 8;
            float nx = -std::sin(a) * 7, ny = std::cos(a) * 7;
            std::vector<std::pair<float, float>> tri = {
                {cx + tx, cy + ty}, {cx - tx + nx, cy - ty + ny}, {cx - tx - nx, cy - ty - ny}};
            p.paint([tri](float x, float y) { return sdPolygon(x, y, tri); }, kWhite);
        }
        return p.sprite();
    });
}

SpritePtr SpriteFactory::pedal(bool brake) {
    return cached(brake ? "pedalBrake" : "pedalGas", [brake] {
        Painter p(96, 160, brake ? "pedalBrake" : "pedalGas");
        Color body = Color::hex(0x3A4048);
        Color rim = Color::hex(0x1B1F24);
        Color rib = brake ? Color::hex(0xF26B1D) : Color::hex(0xF2B705);
        p.paint([](float x, float y) { return sdRoundBox(x, y, 48, 80, 46, 78, 18); }, rim);
        // Five pixels smaller than the rim shape on each side, which leaves the rim colour visible
        // as a frame.
        p.paint([](float x, float y) { return sdRoundBox(x, y, 48, 80, 41, 73, 14); }, body);
        int ribs = brake ? 3 : 5;
        for (int i = 0; i < ribs; ++i) {
            // Spreads the ribs evenly from y = 30 to y = 130: 30, 80, 130 for the brake and steps
            // of 25 for the other pedal. The division needs at least two ribs.
            float cy = 30.0f + static_cast<float>(i) * (100.0f / static_cast<float>(ribs - 1));
            float hw = brake ? 30.0f : 26.0f;
            p.paint([cy, hw](float x, float y) { return sdRoundBox(x, y, 48, cy, hw, 5, 5); }, rib);
        }
        return p.sprite();
    });
}

SpritePtr SpriteFactory::arrow(ArrowDirection dir) {
    // Indexed by the enum value, so the order must match ArrowDirection.
    static const char* names[] = {"arrowLeft", "arrowRight", "arrowUp", "arrowDown"};
    return cached(names[static_cast<int>(dir)], [dir] {
        Painter p(kIcon, kIcon, "arrow");
        // Drawn pointing right (texture y down), then rotated by mapping the sample point.
        auto rot = [dir](float x, float y) -> std::pair<float, float> {
            float dx = x - 64, dy = y - 64;
            switch (dir) {
                case ArrowDirection::Right:
                    return {dx, dy};
                case ArrowDirection::Left:
                    return {-dx, dy};
                case ArrowDirection::Up:
                    // Maps a pixel back into the right-pointing drawing. For Up, the pixel (64,
                    // 14) has dy = -50 and maps to (50, 0), the tip of the head. The shape is
                    // symmetric about its axis, so a mirrored v makes no difference.
                    return {-dy, dx};
                case ArrowDirection::Down:
                    return {dy, dx};
            }
            return {dx, dy};
        };
        std::vector<std::pair<float, float>> head = {{50, 0}, {2, -46}, {2, 46}};
        p.paint(
            [&](float x, float y) {
                auto [u, v] = rot(x, y);
                float a = sdPolygon(u, v, head);
                // The shaft spans u from -50 to 6 and the head starts at 2, so they overlap and
                // the union shows no seam.
                float shaft = sdRoundBox(u, v, -22, 0, 28, 17, 4);
                return std::min(a, shaft);
            },
            kWhite);
        return p.sprite();
    });
}

SpritePtr SpriteFactory::steeringWheel() {
    return cached("steeringWheel", [] {
        Painter p(256, 256, "steeringWheel");
        Color dark = Color::hex(0x2B2F33);
        Color grip = Color::hex(0x1B1E21);
        // The rim covers radii 90 to 126. The darker band painted next covers 96 to 120, leaving a
        // 6 pixel border of the grip colour on either side.
        p.paint([](float x, float y) { return std::fabs(sdCircle(x, y, 128, 128, 108)) - 18; },
                grip);
        p.paint([](float x, float y) { return std::fabs(sdCircle(x, y, 128, 128, 108)) - 12; },
                dark);
        // Spokes: left, right and down (texture y down).
        p.paint(
            [](float x, float y) {
                // The spokes end about 104 pixels from the centre, and their caps stop near 115,
                // inside the dark band. They are painted after the rim to cross its inner border,
                // and before the hub, which hides where they meet.
                float a = sdSegment(x, y, 128, 128, 24, 140, 11);
                float b = sdSegment(x, y, 128, 128, 232, 140, 11);
                float c = sdSegment(x, y, 128, 128, 128, 232, 11);
                return std::min(a, std::min(b, c));
            },
            dark);
        p.paint([](float x, float y) { return sdCircle(x, y, 128, 128, 30); }, grip);
        p.paint([](float x, float y) { return sdCircle(x, y, 128, 128, 22); },
                Color::hex(0x3A4048));
        // Yellow marker at the top shows the wheel's angle.
        p.paint([](float x, float y) { return sdRoundBox(x, y, 128, 20, 9, 16, 4); },
                Color::hex(0xF2B705));
        return p.sprite();
    });
}

SpritePtr SpriteFactory::lock() {
    return cached("lock", [] {
        Painter p(kIcon, kIcon, "lock");
        p.paint(
            [](float x, float y) {
                float shackle = std::fabs(sdCircle(x, y, 64, 50, 24)) - 8;
                shackle = std::max(shackle, y - 62);  // upper half only
                // Straight legs continue the shackle: they sit 24 pixels either side of its
                // centre, are as wide as its band, and run down to y = 72, well into the body that
                // starts at 56.
                float legs = std::min(sdRoundBox(x, y, 40, 60, 8, 12, 2),
                                      sdRoundBox(x, y, 88, 60, 8, 12, 2));
                float body = sdRoundBox(x, y, 64, 88, 42, 32, 8);
                return std::min(body, std::min(shackle, legs));
            },
            kWhite);
        // The keyhole, a disc with a slot below it. It has to follow the paint, which would
        // otherwise fill it again.
        p.erase([](float x, float y) {
            return std::min(sdCircle(x, y, 64, 82, 8), sdRoundBox(x, y, 64, 96, 4, 12, 2));
        });
        return p.sprite();
    });
}

SpritePtr SpriteFactory::coin() {
    return cached("coin", [] {
        Painter p(kIcon, kIcon, "coin");
        p.paint([](float x, float y) { return sdCircle(x, y, 64, 64, 62); }, Color::hex(0xB8860B));
        p.paint([](float x, float y) { return sdCircle(x, y, 64, 64, 55); }, Color::hex(0xF2C230));
        p.paint([](float x, float y) { return std::fabs(sdCircle(x, y, 64, 64, 44)) - 2.5f; },
                Color::hex(0xC99A12));
        // A filled square whose middle is erased next; the hole is 5 pixels smaller on each side,
        // so a 5 pixel frame remains around it.
        p.paint([](float x, float y) { return sdRoundBox(x, y, 64, 64, 17, 17, 2); },
                Color::hex(0xC99A12));
        p.erase([](float x, float y) { return sdRoundBox(x, y, 64, 64, 12, 12, 1); });
        return p.sprite();
    });
}

SpritePtr SpriteFactory::checkMark() {
    return cached("checkMark", [] {
        Painter p(kIcon, kIcon, "checkMark");
        p.paint(
            [](float x, float y) {
                // Both strokes use (52, 96) as an end, where their round caps form the bend.
                return std::min(sdSegment(x, y, 22, 66, 52, 96, 10),
                                sdSegment(x, y, 52, 96, 108, 32, 10));
            },
            kWhite);
        return p.sprite();
    });
}

SpritePtr SpriteFactory::cameraIcon() {
    return cached("cameraIcon", [] {
        Painter p(kIcon, kIcon, "cameraIcon");
        p.paint(
            [](float x, float y) {
                float body = sdRoundBox(x, y, 64, 72, 54, 36, 10);
                float top = sdRoundBox(x, y, 64, 34, 22, 10, 4);
                return std::min(body, top);
            },
            kWhite);
        // Erases only a ring between radii 17 and 27, so a white disc stays in the middle as the
        // lens.
        p.erase([](float x, float y) { return std::fabs(sdCircle(x, y, 64, 72, 22)) - 5; });
        p.erase([](float x, float y) { return sdCircle(x, y, 100, 52, 5); });
        return p.sprite();
    });
}

SpritePtr SpriteFactory::pause() {
    return cached("pause", [] {
        Painter p(kIcon, kIcon, "pause");
        p.paint(
            [](float x, float y) {
                // The bars cover x from 30 to 58 and from 70 to 98, symmetric about 64.
                return std::min(sdRoundBox(x, y, 44, 64, 14, 46, 5),
                                sdRoundBox(x, y, 84, 64, 14, 46, 5));
            },
            kWhite);
        return p.sprite();
    });
}

SpritePtr SpriteFactory::play() {
    return cached("play", [] {
        Painter p(kIcon, kIcon, "play");
        std::vector<std::pair<float, float>> tri = {{34, 18}, {34, 110}, {110, 64}};
        // Subtracting 3 from the distance grows the triangle by 3 pixels and rounds its corners.
        p.paint([tri](float x, float y) { return sdPolygon(x, y, tri) - 3; }, kWhite);
        return p.sprite();
    });
}

SpritePtr SpriteFactory::close() {
    return cached("close", [] {
        Painter p(kIcon, kIcon, "close");
        p.paint(
            [](float x, float y) {
                return std::min(sdSegment(x, y, 28, 28, 100, 100, 11),
                                sdSegment(x, y, 100, 28, 28, 100, 11));
            },
            kWhite);
        return p.sprite();
    });
}

SpritePtr SpriteFactory::star() {
    return cached("star", [] {
        Painter p(kIcon, kIcon, "star");
        // One concave ten-point outline (a union of pieces would leave seams inside).
        std::vector<std::pair<float, float>> pts;
        // Outer points at radius 60 alternate with inner ones at 24, in steps of 36 degrees. The
        // start at -90 degrees is the top because y points down, giving (64, 8) as the first
        // point.
        for (int i = 0; i < 10; ++i) {
            float a = -Mathf::PI / 2 + static_cast<float>(i) * Mathf::PI / 5;
            float r = i % 2 == 0 ? 60.0f : 24.0f;
            pts.push_back({64 + std::cos(a) * r, 68 + std::sin(a) * r});
        }
        p.paint([pts](float x, float y) { return sdPolygon(x, y, pts); }, kWhite);
        return p.sprite();
    });
}

SpritePtr SpriteFactory::home() {
    return cached("home", [] {
        Painter p(kIcon, kIcon, "home");
        std::vector<std::pair<float, float>> roof = {{64, 14}, {118, 62}, {10, 62}};
        p.paint(
            [roof](float x, float y) {
                // The walls begin at y = 52, ten pixels above the base of the roof, so the two
                // shapes merge.
                return std::min(sdPolygon(x, y, roof), sdRoundBox(x, y, 64, 84, 38, 32, 4));
            },
            kWhite);
        // The door reaches y = 118, past the end of the walls at 116, so it is open at the bottom.
        p.erase([](float x, float y) { return sdRoundBox(x, y, 64, 98, 12, 20, 2); });
        return p.sprite();
    });
}

SpritePtr SpriteFactory::restart() {
    return cached("restart", [] {
        Painter p(kIcon, kIcon, "restart");
        p.paint(
            [](float x, float y) {
                float ring = std::fabs(sdCircle(x, y, 64, 66, 40)) - 9;
                // Leave a gap at the upper right for the arrow head.
                float gap = -sdPolygon(x, y, {{64, 66}, {64, -10}, {140, -10}, {140, 40}});
                return std::max(ring, gap);
            },
            kWhite);
        // Painted separately because the head lies partly in the wedge and would be cut with the
        // ring. Its base covers the ring's end at the top and its tip points right, so the arrow
        // turns clockwise.
        std::vector<std::pair<float, float>> head = {{54, 6}, {92, 26}, {58, 50}};
        p.paint([head](float x, float y) { return sdPolygon(x, y, head); }, kWhite);
        return p.sprite();
    });
}

SpritePtr SpriteFactory::gear() {
    return cached("gear", [] {
        Painter p(kIcon, kIcon, "gear");
        p.paint(
            [](float x, float y) {
                float d = sdCircle(x, y, 64, 64, 40);
                for (int i = 0; i < 8; ++i) {
                    float a = static_cast<float>(i) * Mathf::PI / 4;
                    float cx = 64 + std::cos(a) * 46, cy = 64 + std::sin(a) * 46;
                    // Teeth are strokes from the centre, so they always overlap the disc; with
                    // their caps they reach radius 55, 15 beyond it.
                    d = std::min(d, sdSegment(x, y, 64, 64, cx, cy, 9));
                }
                return d;
            },
            kWhite);
        p.erase([](float x, float y) { return sdCircle(x, y, 64, 64, 16); });
        return p.sprite();
    });
}

namespace {
// The outline ends at x = 64, leaving the right half free for the waves or the cross the callers
// add.
void speaker(Painter& p) {
    std::vector<std::pair<float, float>> cone = {{16, 48},  {36, 48}, {64, 22},
                                                 {64, 106}, {36, 80}, {16, 80}};
    p.paint([cone](float x, float y) { return sdPolygon(x, y, cone); }, kWhite);
}
}  // namespace

SpritePtr SpriteFactory::soundOn() {
    return cached("soundOn", [] {
        Painter p(kIcon, kIcon, "soundOn");
        speaker(p);
        p.paint(
            [](float x, float y) {
                float a = std::fabs(sdCircle(x, y, 60, 64, 22)) - 5;
                float b = std::fabs(sdCircle(x, y, 60, 64, 42)) - 5;
                float arcs = std::min(a, b);
                // Keeps x >= 72 + 0.3 * |y - 64|, a boundary that leans outwards: 72 at mid
                // height, 81 at 30 pixels above or below. It is only nearly a true distance, but
                // its slope is close enough to 1 for a soft edge.
                return std::max(arcs, 72 - x + std::fabs(y - 64) * 0.3f);  // right side only
            },
            kWhite);
        return p.sprite();
    });
}

SpritePtr SpriteFactory::soundOff() {
    return cached("soundOff", [] {
        Painter p(kIcon, kIcon, "soundOff");
        speaker(p);
        p.paint(
            [](float x, float y) {
                // With the stroke width the cross starts at x = 72, 8 pixels clear of the speaker.
                return std::min(sdSegment(x, y, 78, 44, 114, 84, 6),
                                sdSegment(x, y, 114, 44, 78, 84, 6));
            },
            kWhite);
        return p.sprite();
    });
}

}  // namespace sw
