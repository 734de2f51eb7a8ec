/*
 * Rewrites a UI draw list so that parts of quads which show nothing are not drawn and parts that
 * are plain white need no texture. trim() walks each command six indices at a time and hands
 * recognised quads to trimQuad(), which cuts them into a grid, asks the texture's coverage table
 * about each cell and joins equal cells into rectangles. Textured pieces go straight to the
 * output, white ones wait in plain_ until trim() gives them a command of their own. Tables are
 * cached by texture id and rebuilt when the version changes; drawing order is kept throughout.
 */
#include "engine/render/UiQuadTrimmer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace sw {

namespace {

// The sweep that applies this limit runs at most once in 60 frames, so an unused table can outlive
// it by about that much.
constexpr uint64_t kForgetAfterFrames = 300;

// A texel interval [a, b) of one axis brought inside [0, size): clamped, or split in two
// where a repeating texture wraps. Returns the number of intervals written.
int axisRanges(int a, int b, int size, bool repeat, int out[4]) {
    // An interval wholly outside still yields the border texel, which is what clamped sampling
    // reads there: with size 64, [70, 80) becomes [63, 64) and [-9, -3) becomes [0, 1).
    if (!repeat) {
        a = std::clamp(a, 0, size - 1);
        b = std::clamp(b, a + 1, size);
        out[0] = a;
        out[1] = b;
        return 1;
    }
    // Covers every texel, so it is counted once as a whole. Past this test the interval is shorter
    // than the texture and wraps at most once, so two pieces are enough.
    if (b - a >= size) {
        out[0] = 0;
        out[1] = size;
        return 1;
    }
    // With size 64, [-5, 3) gets start 59 and end 67, and is written as [59, 64) and [0, 3).
    const int start = ((a % size) + size) % size;
    const int end = start + (b - a);
    if (end <= size) {
        out[0] = start;
        out[1] = end;
        return 1;
    }
    out[0] = start;
    out[1] = size;
    out[2] = 0;
    out[3] = end - size;
    return 2;
}

// trimQuad() gives all pieces the colour of corner 0, so a quad with a gradient has to stay whole.
bool sameColour(const UiVertex* q) {
    return q[0].rgba == q[1].rgba && q[0].rgba == q[2].rgba && q[0].rgba == q[3].rgba;
}

bool invisible(const UiVertex* q) {
    for (int i = 0; i < 4; ++i)
        if ((q[i].rgba >> 24) != 0)
            return false;
    return true;
}

}  // namespace

// Number of marked texels in [x0, x1) x [y0, y1), from four lookups whatever the size. In a fully
// marked 2 x 2 image the last texel is 4 - 2 - 2 + 1 = 1. The unsigned differences may wrap on the
// way, but the last addition brings the total back.
uint32_t UiQuadTrimmer::Coverage::count(const std::vector<uint32_t>& sums, int x0, int y0, int x1,
                                        int y1) const {
    const auto at = [&](int x, int y) {
        return sums[static_cast<size_t>(y) * static_cast<size_t>(width + 1) +
                    static_cast<size_t>(x)];
    };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
}

// Null means the texture cannot be judged and its quads stay whole. Reading the pixels for a new
// table runs a painter that is still waiting.
const UiQuadTrimmer::Coverage* UiQuadTrimmer::coverage(const Texture2D& t, uint64_t frame) {
    if (t.format() != Texture2D::Format::Rgba8 || t.width() <= 0 || t.height() <= 0 ||
        t.width() * t.height() > kMaxTexels)
        return nullptr;
    Coverage& c = tables_[t.id()];
    // Stamped before the version test, so a cache hit also counts as use and keeps the table from
    // being evicted.
    c.lastUsed = frame;
    if (c.version == t.version() && c.width == t.width() && c.height == t.height())
        return &c;
    const std::vector<uint8_t>& px = t.pixels();
    const int w = t.width(), h = t.height();
    if (px.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        // The lookup above may have just created this entry; it must not stay behind without sums.
        tables_.erase(t.id());
        return nullptr;
    }
    c.width = w;
    c.height = h;
    c.version = t.version();
    // One extra row and column of zeros, so count() needs no special case at x0 = 0 or y0 = 0.
    c.visible.assign(static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1), 0);
    c.white.assign(c.visible.size(), 0);
    for (int y = 0; y < h; ++y) {
        uint32_t visibleRow = 0, whiteRow = 0;
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            visibleRow += p[3] != 0 ? 1u : 0u;
            // The AND is 255 only when all four bytes are.
            whiteRow += (p[0] & p[1] & p[2] & p[3]) == 255 ? 1u : 0u;
            // Entry (x + 1, y + 1) sums everything above and to the left, this texel included: the
            // entry one row up plus the running count of this row.
            const size_t i = static_cast<size_t>(y + 1) * (w + 1) + (x + 1);
            c.visible[i] = c.visible[i - static_cast<size_t>(w + 1)] + visibleRow;
            c.white[i] = c.white[i - static_cast<size_t>(w + 1)] + whiteRow;
        }
    }
    return &c;
}

// Returns false with nothing written, and the caller then copies the quad's own indices. True
// means the pieces in out.indices and plain_ replace it, which may be none at all if every cell is
// hidden.
bool UiQuadTrimmer::trimQuad(const UiVertex* q, const Texture2D& t, const Coverage& c,
                             UiDrawList& out) {
    // Corners top-left, top-right, bottom-right, bottom-left, as UiDrawList::addQuad lays them.
    const bool axisAligned = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x &&
                             q[1].x == q[2].x && q[0].v == q[1].v && q[2].v == q[3].v &&
                             q[0].u == q[3].u && q[1].u == q[2].u;
    // The negated comparisons below also turn away NaN corners. Mirrored positions are refused,
    // but mirrored texture coordinates are fine, as later steps use absolute differences, min and
    // max.
    const float x0 = q[0].x, x1 = q[1].x, y0 = q[0].y, y1 = q[3].y;
    // Nearest texels stay whole: a piece's texture coordinates, interpolated from other corners,
    // can round to the neighbouring texel where a pixel centre falls on a texel's edge.
    if (!axisAligned || !sameColour(q) || !(x1 > x0) || !(y1 > y0) ||
        t.filter == Texture2D::Filter::Nearest)
        return false;
    const float u0 = q[0].u, u1 = q[1].u, v0 = q[0].v, v1 = q[3].v;
    const float pw = x1 - x0, ph = y1 - y0;
    const float tw = std::fabs(u1 - u0) * static_cast<float>(c.width);
    const float th = std::fabs(v1 - v0) * static_cast<float>(c.height);
    if (!std::isfinite(tw) || !std::isfinite(th) || !std::isfinite(pw) || !std::isfinite(ph))
        return false;
    // A cell spans at least kMinCellPixels on screen and 4 texels unless the quad itself is
    // smaller: 40 texels give at most 10 cells. The upper clamp keeps the fixed arrays below in
    // bounds.
    const auto cells = [](float pixels, float texels) {
        const float n = std::min(std::floor(pixels / kMinCellPixels), std::floor(texels / 4.0f));
        return std::clamp(static_cast<int>(n), 1, kMaxCells);
    };
    const int nx = cells(pw, tw), ny = cells(ph, th);

    // How far (in texels) a pixel's sample reaches beyond its texture coordinate: the bilinear
    // neighbour, and when minified the mip level's texels, each built from 2^level (or, for
    // sizes that are not powers of two, a few more) texels of the full image.
    const float rho = std::max(tw / pw, th / ph);
    // 128 texels over 32 pixels give rho = 4 and, with mipmaps, a margin of 24 + 3 = 27. The
    // larger ratio of the two axes serves both, since a mip level shrinks both together.
    int margin = 2;
    if (t.filter == Texture2D::Filter::Mipmapped && rho > 1.0f)
        margin = static_cast<int>(std::ceil(6.0f * rho)) + 3;
    const bool repeat = t.wrap == Texture2D::Wrap::Repeat;

    // Neighbouring cells read the same array entry for their common edge, so no gap opens between
    // pieces. The last entry is the exact corner, because x0 + pw * f could round away from it.
    float xs[kMaxCells + 1], ys[kMaxCells + 1], us[kMaxCells + 1], vs[kMaxCells + 1];
    for (int i = 0; i <= nx; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(nx);
        xs[i] = i == nx ? x1 : x0 + pw * f;
        us[i] = i == nx ? u1 : u0 + (u1 - u0) * f;
    }
    for (int j = 0; j <= ny; ++j) {
        const float f = static_cast<float>(j) / static_cast<float>(ny);
        ys[j] = j == ny ? y1 : y0 + ph * f;
        vs[j] = j == ny ? v1 : v0 + (v1 - v0) * f;
    }
    // Each cell: 0 nothing shows, 1 opaque white only, 2 textured.
    enum : uint8_t { kHidden, kWhite, kTextured };
    uint8_t kind[kMaxCells][kMaxCells];
    bool allTextured = true;
    // The texel ranges each column of cells samples (with the filter's reach), the same for
    // every row.
    int cols[kMaxCells][4], nCols[kMaxCells];
    for (int i = 0; i < nx; ++i) {
        const float sa = std::min(us[i], us[i + 1]) * static_cast<float>(c.width);
        const float sb = std::max(us[i], us[i + 1]) * static_cast<float>(c.width);
        nCols[i] = axisRanges(static_cast<int>(std::floor(sa)) - margin,
                              static_cast<int>(std::ceil(sb)) + margin, c.width, repeat, cols[i]);
    }
    for (int j = 0; j < ny; ++j) {
        const float ta = std::min(vs[j], vs[j + 1]) * static_cast<float>(c.height);
        const float tb = std::max(vs[j], vs[j + 1]) * static_cast<float>(c.height);
        int rows[4];
        const int nRows =
            axisRanges(static_cast<int>(std::floor(ta)) - margin,
                       static_cast<int>(std::ceil(tb)) + margin, c.height, repeat, rows);
        for (int i = 0; i < nx; ++i) {
            // With wrapping on both axes a cell can cover four separate texel rectangles, so the
            // counts are summed over all of them.
            uint32_t texels = 0, visible = 0, white = 0;
            for (int r = 0; r < nRows; ++r)
                for (int k = 0; k < nCols[i]; ++k) {
                    const int cx0 = cols[i][k * 2], cx1 = cols[i][k * 2 + 1];
                    const int cy0 = rows[r * 2], cy1 = rows[r * 2 + 1];
                    texels += static_cast<uint32_t>((cx1 - cx0) * (cy1 - cy0));
                    visible += c.count(c.visible, cx0, cy0, cx1, cy1);
                    white += c.count(c.white, cx0, cy0, cx1, cy1);
                }
            // The ranges include the margin, so a cell is left out only if nothing within the
            // filter's reach has alpha: a cell 8 texels wide with margin 2 tests 12 columns.
            kind[j][i] = visible == 0 ? kHidden : white == texels ? kWhite : kTextured;
            allTextured = allTextured && kind[j][i] == kTextured;
        }
    }
    if (allTextured)
        return false;  // nothing to leave out or to draw plain: the quad as it was

    // The cells of one kind as rectangles: runs along each row, a run continued while the rows
    // below repeat it exactly.
    const auto emit = [&](std::vector<uint32_t>& indices, int a, int b, int r0, int r1) {
        // Pieces are added behind the copied input vertices, so the indices of untouched quads
        // stay valid.
        const auto base = static_cast<uint32_t>(out.vertices.size());
        const uint32_t rgba = q[0].rgba;
        out.vertices.push_back({xs[a], ys[r0], us[a], vs[r0], rgba});
        out.vertices.push_back({xs[b], ys[r0], us[b], vs[r0], rgba});
        out.vertices.push_back({xs[b], ys[r1], us[b], vs[r1], rgba});
        out.vertices.push_back({xs[a], ys[r1], us[a], vs[r1], rgba});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + i);
    };
    // Members rather than locals, so their capacity is reused from quad to quad.
    std::vector<Open>& open = open_;
    std::vector<Open>& next = next_;
    for (const uint8_t wanted : {kTextured, kWhite}) {
        std::vector<uint32_t>& indices = wanted == kTextured ? out.indices : plain_;
        open.clear();
        // The extra round at j == ny finds no runs and so flushes the rectangles still open at the
        // bottom row.
        for (int j = 0; j <= ny; ++j) {
            next.clear();
            int i = 0;
            while (j < ny && i < nx) {
                if (kind[j][i] != wanted) {
                    ++i;
                    continue;
                }
                const int a = i;
                while (i < nx && kind[j][i] == wanted)
                    ++i;
                // Only a run with the same two ends continues a rectangle. If rows 0 and 1 have
                // cells 2 to 4 and row 2 has 2 to 3, the first rectangle ends at row 2 and a new
                // one starts there.
                auto same = std::find_if(open.begin(), open.end(),
                                         [&](const Open& o) { return o.a == a && o.b == i; });
                if (same != open.end()) {
                    next.push_back(*same);
                    open.erase(same);
                } else {
                    next.push_back({a, i, j});
                }
            }
            // Continued runs were moved to next, so what is left in open ended just above row j.
            for (const Open& o : open)
                emit(indices, o.a, o.b, o.firstRow, j);
            open.swap(next);
        }
    }
    return true;
}

// `in` and `out` must be different lists, as `out` is cleared while `in` is read. keepAlive is not
// carried over, so the input has to hold its textures until `out` is drawn.
void UiQuadTrimmer::trim(const UiDrawList& in, UiDrawList& out, const GpuOnly& gpuOnly,
                         uint64_t frame) {
    out.vertices = in.vertices;
    out.indices.clear();
    out.commands.clear();
    out.keepAlive.clear();
    for (const UiDrawCommand& c : in.commands) {
        // Added as size_t, so that a large firstIndex cannot wrap round in 32 bits and pass the
        // test.
        if (static_cast<size_t>(c.firstIndex) + c.indexCount > in.indices.size()) {
            Log::error("ui draw command past the end of the index list; skipped");
            continue;
        }
        UiDrawCommand cut = c;
        cut.firstIndex = static_cast<uint32_t>(out.indices.size());
        cut.indexCount = 0;
        // Without a table, quads can still be dropped for zero vertex alpha but are not cut.
        const Coverage* cover = nullptr;
        if (c.texture && !(gpuOnly && gpuOnly(*c.texture)))
            cover = coverage(*c.texture, frame);
        const uint32_t* idx = in.indices.data() + c.firstIndex;
        uint32_t k = 0;
        for (; k + 6 <= c.indexCount; k += 6) {
            // Accepts exactly the index pattern addQuad() writes, with all four vertices in range.
            // Any other six indices are copied unchanged.
            const uint32_t i0 = idx[k];
            const bool quad = idx[k + 1] == i0 + 1 && idx[k + 2] == i0 + 2 && idx[k + 3] == i0 &&
                              idx[k + 4] == i0 + 2 && idx[k + 5] == i0 + 3 &&
                              static_cast<size_t>(i0) + 3 < in.vertices.size();
            if (quad) {
                const UiVertex* q = &in.vertices[i0];
                // Alpha 0 at every corner: blending leaves every pixel as it was.
                if (invisible(q))
                    continue;
                if (cover && trimQuad(q, *c.texture, *cover, out)) {
                    if (!plain_.empty()) {
                        // The untextured pieces go as their own command, after the quad's
                        // textured ones (they do not overlap) and before the next quad.
                        cut.indexCount = static_cast<uint32_t>(out.indices.size()) - cut.firstIndex;
                        if (cut.indexCount > 0)
                            out.commands.push_back(cut);
                        // Copied from the input command to keep its clip rectangle.
                        UiDrawCommand plain = c;
                        plain.texture = nullptr;
                        plain.firstIndex = static_cast<uint32_t>(out.indices.size());
                        plain.indexCount = static_cast<uint32_t>(plain_.size());
                        out.commands.push_back(plain);
                        out.indices.insert(out.indices.end(), plain_.begin(), plain_.end());
                        // Must be empty before the next quad, or these pieces would be drawn
                        // again.
                        plain_.clear();
                        cut.firstIndex = static_cast<uint32_t>(out.indices.size());
                    }
                    continue;
                }
            }
            out.indices.insert(out.indices.end(), idx + k, idx + k + 6);
        }
        // Indices left over when the count is not a multiple of six: of 9, the last 3 are copied
        // here.
        out.indices.insert(out.indices.end(), idx + k, idx + c.indexCount);
        cut.indexCount = static_cast<uint32_t>(out.indices.size()) - cut.firstIndex;
        // A command whose quads were all dropped, or whose last pieces were already issued above,
        // leaves nothing to add.
        if (cut.indexCount > 0)
            out.commands.push_back(cut);
    }
    if (frame >= lastEvict_ + 60) {
        lastEvict_ = frame;
        for (auto it = tables_.begin(); it != tables_.end();) {
            if (it->second.lastUsed + kForgetAfterFrames < frame)
                it = tables_.erase(it);
            else
                ++it;
        }
    }
}

}  // namespace sw
