/*
 * Turns a UI draw list into pixels without a GPU and saves the result as an image. rasterise walks
 * the commands in order and blends each triangle over what the target already holds, so later
 * commands cover earlier ones; it takes vertex colours through unpack and texture colours through
 * sample. Colours stay floating point until blend rounds them to bytes. writePng is independent of
 * the drawing and builds the whole file in memory before it opens the output path.
 */
#pragma once
// Test helpers: draws a UiDrawList on the CPU the way the GL renderer does (alpha blending,
// bilinear texture sampling times the vertex colour, scissor), and writes images as PNG so a
// person can look at them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/render/UiDrawList.h"

namespace sw::test {

// Channels run from 0 to 1, for vertex colours, texels and their products alike.
struct Rgba {
    float r, g, b, a;
};

// Texel centres lie at half-integers, hence the 0.5 taken off: with width 4, u = 0.5 gives x =
// 1.5, an equal mix of texels 1 and 2. Neighbours beyond the border are clamped, so the edge texel
// repeats.
inline Rgba sample(const Texture2D& t, float u, float v) {
    float x = u * static_cast<float>(t.width()) - 0.5f;
    float y = v * static_cast<float>(t.height()) - 0.5f;
    // floor and not a plain cast, which would round -0.5 up to 0 and make the fraction negative.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto px = [&](int xi, int yi) {
        xi = std::clamp(xi, 0, t.width() - 1);
        yi = std::clamp(yi, 0, t.height() - 1);
        Color c = t.getPixel(xi, yi);
        return Rgba{c.r, c.g, c.b, c.a};
    };
    Rgba a = px(x0, y0), b = px(x0 + 1, y0), c = px(x0, y0 + 1), d = px(x0 + 1, y0 + 1);
    auto mix = [&](float p, float q, float r, float s) {
        return (p * (1 - fx) + q * fx) * (1 - fy) + (r * (1 - fx) + s * fx) * fy;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
            mix(a.a, b.a, c.a, d.a)};
}

// Red is the lowest byte and alpha the highest: 0x80FF0000 is pure blue with alpha 128 / 255,
// about 0.5.
inline Rgba unpack(uint32_t rgba) {
    return {(rgba & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f,
            ((rgba >> 24) & 0xFF) / 255.0f};
}

// Rasterises into `target` (row 0 at the top, like the draw list's y).
inline void rasterise(const UiDrawList& list, Texture2D& target) {
    auto& px = target.pixels();
    int W = target.width(), H = target.height();
    for (const UiDrawCommand& cmd : list.commands) {
        // The `i + 2` bound ignores one or two indices left over after the last full triangle.
        for (uint32_t i = cmd.firstIndex; i + 2 < cmd.firstIndex + cmd.indexCount; i += 3) {
            const UiVertex& a = list.vertices[list.indices[i]];
            const UiVertex* pb = &list.vertices[list.indices[i + 1]];
            const UiVertex* pc = &list.vertices[list.indices[i + 2]];
            // Twice the signed area. Its sign gives the winding, and it later divides the edge
            // values, so triangles of almost no area are skipped first.
            float area = (pb->x - a.x) * (pc->y - a.y) - (pb->y - a.y) * (pc->x - a.x);
            if (std::fabs(area) < 1e-8f)
                continue;
            if (area < 0) {  // one winding for all, so shared edges have opposite directions
                // Whole vertices change places, so each position keeps its own colour and texture
                // coordinates.
                std::swap(pb, pc);
                area = -area;
            }
            const UiVertex& b = *pb;
            const UiVertex& c = *pc;
            // Edge functions evaluated the same way for both triangles sharing an edge, so
            // their values are exact negations; a pixel centre exactly on the edge belongs to
            // one of them, as in GL, and a translucent quad's diagonal is neither doubled nor
            // left open.
            auto edge = [](const UiVertex& p, const UiVertex& q, float x, float y) {
                bool flip = p.x > q.x || (p.x == q.x && p.y > q.y);
                const UiVertex& f = flip ? q : p;
                const UiVertex& t = flip ? p : q;
                float e = (t.x - f.x) * (y - f.y) - (t.y - f.y) * (x - f.x);
                return flip ? -e : e;
            };
            // Decides a pixel centre that lies exactly on an edge: the triangle whose edge runs
            // down the screen, or level and leftwards, takes it. The neighbour walks the same edge
            // the other way and refuses it. If two quads meet at y = 2.5, pixel row 2 goes to the
            // upper one.
            auto owns = [](float e, const UiVertex& from, const UiVertex& to) {
                if (e != 0.0f)
                    return e > 0.0f;
                float dy = to.y - from.y, dx = to.x - from.x;
                return dy > 0.0f || (dy == 0.0f && dx < 0.0f);
            };
            // Limiting the bounding box to the target keeps the pixel index below within the
            // buffer for shapes partly or wholly off screen.
            int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            int maxX = std::min(W - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            int maxY = std::min(H - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            // A clipW of 0 or less means no scissor. The upper bounds are inclusive: clipX 10 with
            // clipW 5 covers columns 10 to 14. The box can only shrink here, so it stays inside
            // the target.
            if (cmd.clipW > 0) {
                minX = std::max(minX, cmd.clipX);
                maxX = std::min(maxX, cmd.clipX + cmd.clipW - 1);
                minY = std::max(minY, cmd.clipY);
                maxY = std::min(maxY, cmd.clipY + cmd.clipH - 1);
            }
            Rgba ca = unpack(a.rgba), cb = unpack(b.rgba), cc = unpack(c.rgba);
            for (int y = minY; y <= maxY; ++y) {
                for (int x = minX; x <= maxX; ++x) {
                    float sx = static_cast<float>(x) + 0.5f, sy = static_cast<float>(y) + 0.5f;
                    // Each value belongs to the vertex opposite its edge: e0 weighs a, e1 weighs
                    // b, e2 weighs c. Together they add up to `area`, so the weights add up to 1.
                    float e0 = edge(b, c, sx, sy), e1 = edge(c, a, sx, sy), e2 = edge(a, b, sx, sy);
                    if (!owns(e0, b, c) || !owns(e1, c, a) || !owns(e2, a, b))
                        continue;
                    float w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
                    Rgba col{ca.r * w0 + cb.r * w1 + cc.r * w2, ca.g * w0 + cb.g * w1 + cc.g * w2,
                             ca.b * w0 + cb.b * w1 + cc.b * w2, ca.a * w0 + cb.a * w1 + cc.a * w2};
                    // Without a texture the interpolated vertex colour is used as it is.
                    if (cmd.texture) {
                        float u = a.u * w0 + b.u * w1 + c.u * w2;
                        float v = a.v * w0 + b.v * w1 + c.v * w2;
                        Rgba t = sample(*cmd.texture, u, v);
                        col = {col.r * t.r, col.g * t.g, col.b * t.b, col.a * t.a};
                    }
                    uint8_t* d = &px[(static_cast<size_t>(y) * W + x) * 4];
                    // Source-over blending with colour not premultiplied by alpha. White at alpha
                    // 0.5 over black gives 0.5 * 255 = 127.5, stored as 128.
                    auto blend = [&](float s, uint8_t dst) {
                        float v = s * col.a + dst / 255.0f * (1 - col.a);
                        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
                    };
                    d[0] = blend(col.r, d[0]);
                    d[1] = blend(col.g, d[1]);
                    d[2] = blend(col.b, d[2]);
                    // Drawn pixels end up opaque whatever the source alpha; untouched pixels keep
                    // the alpha they had.
                    d[3] = 255;
                }
            }
        }
    }
}

// Writes an RGBA image as a PNG with stored (uncompressed) deflate blocks.
inline bool writePng(const std::string& path, const Texture2D& img) {
    // Entry n is the CRC-32 remainder of the single byte n, so the sum below can advance a byte at
    // a time instead of a bit.
    auto crcTable = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    auto crc = [&](const std::vector<uint8_t>& d, size_t from) {
        uint32_t c = 0xFFFFFFFFu;
        for (size_t i = from; i < d.size(); ++i)
            c = crcTable[(c ^ d[i]) & 0xFF] ^ (c >> 8);
        return c ^ 0xFFFFFFFFu;
    };
    // PNG stores its integers with the most significant byte first.
    auto be32 = [](std::vector<uint8_t>& d, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            d.push_back(static_cast<uint8_t>(v >> s));
    };
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length field counts the data alone, while the CRC covers type and data. That is why
    // `start` is taken after the length has been written.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        be32(out, static_cast<uint32_t>(data.size()));
        size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        be32(out, crc(out, start));
    };
    std::vector<uint8_t> ihdr;
    be32(ihdr, static_cast<uint32_t>(img.width()));
    be32(ihdr, static_cast<uint32_t>(img.height()));
    // Eight bits a channel, colour type 6 (RGB with alpha), standard compression and filtering, no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    std::vector<uint8_t> raw;
    for (int y = 0; y < img.height(); ++y) {
        // Every PNG row opens with a filter type; 0 leaves its bytes unchanged.
        raw.push_back(0);
        auto row = img.pixels().begin() + static_cast<std::ptrdiff_t>(y) * img.width() * 4;
        raw.insert(raw.end(), row, row + img.width() * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // A stored block has a 16-bit length, so it holds at most 65535 bytes. A 1280x720 image has
    // 720 * 5121 = 3687120 raw bytes and takes 57 blocks.
    for (size_t i = 0; i < raw.size(); i += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - i);
        // Only the block that reaches the end of the data carries the final flag.
        z.push_back(i + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n & 0xFF));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // The length is followed by its complement, which decoders use as a check.
        z.push_back(static_cast<uint8_t>(~n & 0xFF));
        z.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(i),
                 raw.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    // Adler-32 of the uncompressed bytes, which closes the zlib stream. Reducing at each step
    // keeps both sums within 16 bits, so they can be packed into one word.
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t b : raw) {
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    be32(z, (s2 << 16) | s1);
    chunk("IDAT", z);
    chunk("IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // errors from flushing buffered data.
    return std::fclose(f) == 0 && ok;
}

}  // namespace sw::test
