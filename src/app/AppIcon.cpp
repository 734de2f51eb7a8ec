/*
 * Paints the icon as a stack of flat shapes, each given as an inside test in 0..1 coordinates, so
 * one drawing serves any size. Canvas::fill samples the test to get a pixel's coverage and plot
 * blends the colour in by that much. Later shapes cover earlier ones, so the order of the fills is
 * the depth order.
 */
#include "app/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/render/Screenshot.h"

namespace app {
namespace {

// Borrows the pixel buffer, which must hold size * size * 4 bytes and outlive the canvas.
struct Canvas {
    int size;
    std::vector<uint8_t>& px;

    // Blends colour c over pixel (x, y) with coverage a.
    void plot(int x, int y, sw::Color c, float a) {
        if (x < 0 || y < 0 || x >= size || y >= size || a <= 0.0f)
            return;
        uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
        a = std::min(1.0f, a) * c.a;
        const float src[3] = {c.r, c.g, c.b};
        const float dstA = p[3] / 255.0f;
        // Colour is stored unmultiplied by alpha, hence the division by outA below. A
        // quarter-covered edge over an empty pixel keeps the full source colour with alpha 64;
        // over an opaque pixel it mixes 1:3 and stays opaque.
        const float outA = a + dstA * (1.0f - a);
        for (int i = 0; i < 3; ++i) {
            float d = p[i] / 255.0f;
            float o = outA > 0 ? (src[i] * a + d * dstA * (1.0f - a)) / outA : 0.0f;
            p[i] = static_cast<uint8_t>(std::lround(std::clamp(o, 0.0f, 1.0f) * 255.0f));
        }
        p[3] = static_cast<uint8_t>(std::lround(outA * 255.0f));
    }
    // Fills where inside(u, v) holds, u and v in 0..1 of the icon, 4 x 4 samples a pixel.
    template <class F>
    void fill(sw::Color c, F inside) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += inside((x + (sx + 0.5f) / 4.0f) / size,
                                       (y + (sy + 0.5f) / 4.0f) / size);
                // 8 hits of 16 give coverage 0.5, which smooths the edges.
                plot(x, y, c, hits / 16.0f);
            }
    }
};

// Measures the distance to the nearest point of the rectangle shrunk by r, so only the corners are
// cut. r may be at most half the shorter side, or the clamp bounds cross.
bool roundedRect(float u, float v, float x0, float y0, float x1, float y1, float r) {
    float cx = std::clamp(u, x0 + r, x1 - r), cy = std::clamp(v, y0 + r, y1 - r);
    return u >= x0 && u <= x1 && v >= y0 && v <= y1 && std::hypot(u - cx, v - cy) <= r;
}

// Inside the quadrilateral a b c d (convex, either winding).
bool quad(float u, float v, const float (&p)[8]) {
    bool neg = false, pos = false;
    for (int i = 0; i < 4; ++i) {
        float ax = p[i * 2], ay = p[i * 2 + 1], bx = p[(i * 2 + 2) % 8], by = p[(i * 2 + 3) % 8];
        // The cross product's sign tells the side of edge a-b; a point on the edge gives 0 and
        // counts as inside.
        float s = (bx - ax) * (v - ay) - (by - ay) * (u - ax);
        neg |= s < 0;
        pos |= s > 0;
    }
    return !(neg && pos);
}

}  // namespace

std::vector<uint8_t> AppIcon::pixels(int size) {
    // Starts fully transparent, which is what remains outside the tile's rounded corners.
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
    Canvas c{size, px};
    const sw::Color slate = sw::Color::hex(0x1E2A36), yellow = sw::Color::hex(0xF2B705),
                    trim = sw::Color::hex(0x2B2F33), tyre = sw::Color::hex(0x111111),
                    glass = sw::Color::hex(0x9CC9E6), orange = sw::Color::hex(0xF26B1D);
    c.fill(slate,
           [](float u, float v) { return roundedRect(u, v, 0.03f, 0.03f, 0.97f, 0.97f, 0.16f); });
    // Ground stripe.
    c.fill(orange,
           [](float u, float v) { return roundedRect(u, v, 0.1f, 0.8f, 0.9f, 0.84f, 0.02f); });
    // Chassis.
    c.fill(trim,
           [](float u, float v) { return roundedRect(u, v, 0.14f, 0.6f, 0.86f, 0.67f, 0.01f); });
    // The bed, tipped up towards the back (left).
    const float bed[8] = {0.12f, 0.28f, 0.58f, 0.48f, 0.58f, 0.62f, 0.2f, 0.6f};
    c.fill(yellow, [&](float u, float v) { return quad(u, v, bed); });
    // The cab, with its window.
    c.fill(yellow,
           [](float u, float v) { return roundedRect(u, v, 0.62f, 0.38f, 0.86f, 0.62f, 0.04f); });
    c.fill(glass,
           [](float u, float v) { return roundedRect(u, v, 0.68f, 0.42f, 0.82f, 0.51f, 0.02f); });
    // Wheels with hubs.
    for (float wx : {0.27f, 0.45f, 0.76f}) {
        // The tyre goes first, as the hub shares its centre and would be hidden under it.
        c.fill(tyre, [wx](float u, float v) { return std::hypot(u - wx, v - 0.68f) < 0.085f; });
        c.fill(trim, [wx](float u, float v) { return std::hypot(u - wx, v - 0.68f) < 0.035f; });
    }
    return px;
}

bool AppIcon::writePng(const std::string& path, int size) {
    return sw::Screenshot::writePngWithAlpha(path, pixels(size), size, size);
}

}  // namespace app
