#pragma once
// Cuts the UI's textured quads down to the parts that can show, and draws the parts that show
// plain white texels without the texture. A ring or a frame's outline is mostly fully
// transparent texels, yet a software rasteriser shades and blends every pixel of its rectangle;
// blending a texel of alpha 0 leaves the pixel as it was. A round button's disc or a panel's
// middle is white texels tinted by the vertex colour: the same colour without a texture fetch.
// Each axis-aligned quad with an RGBA texture is split into a grid of cells, each judged by its
// texture footprint (with the reach of the sampler's filtering and mipmaps): left out when no
// texel in it has alpha above 0, drawn untextured (a command without texture, right after the
// quad's textured pieces) when every texel is opaque white, else drawn textured. The pieces
// keep the quad's texture coordinates, so the picture is the one the whole quad gives.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/render/UiDrawList.h"

namespace sw {

class UiQuadTrimmer {
public:
    // True for a texture whose picture lives on the GPU only (a render target): its CPU pixels
    // say nothing about what is drawn, so its quads stay whole.
    using GpuOnly = std::function<bool(const Texture2D&)>;

    // Writes into `out` the list `in` with its textured quads trimmed; commands keep their
    // order, textures and clips. `frame` stamps the textures' coverage tables, which are
    // forgotten when unused for a while.
    void trim(const UiDrawList& in, UiDrawList& out, const GpuOnly& gpuOnly, uint64_t frame);

    // Coverage tables held now (one per texture drawn recently).
    size_t tableCount() const { return tables_.size(); }

    // Cells along each side of a quad at most, and the screen pixels a cell covers at least.
    static constexpr int kMaxCells = 16;
    static constexpr float kMinCellPixels = 12.0f;
    // Textures larger than this (texels) are not examined: the table would cost more than the
    // pixels it saves.
    static constexpr int kMaxTexels = 512 * 512;

private:
    // Summed-area tables, (w + 1) × (h + 1) counts: of the texels with alpha above 0, and of
    // the opaque white ones.
    struct Coverage {
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        int width = 0, height = 0;
        std::vector<uint32_t> visible, white;
        // Texels counted by `sums` in columns [x0, x1) and rows [y0, y1), within the texture.
        uint32_t count(const std::vector<uint32_t>& sums, int x0, int y0, int x1, int y1) const;
    };
    const Coverage* coverage(const Texture2D& t, uint64_t frame);
    // Appends the textured pieces of quad `q` (its four corner vertices) to `out`'s indices and
    // its plain white pieces to plain_, or returns false when the quad cannot be cut (it is
    // then copied whole by the caller).
    bool trimQuad(const UiVertex* q, const Texture2D& t, const Coverage& c, UiDrawList& out);

    // A run of cells of one kind along a row, still open while the rows below repeat it.
    struct Open {
        int a, b, firstRow;
    };

    std::unordered_map<uint64_t, Coverage> tables_;  // by texture id
    std::vector<uint32_t> plain_;                    // the quad's untextured pieces' indices
    std::vector<Open> open_, next_;                  // trimQuad's working rows, reused
    uint64_t lastEvict_ = 0;
};

}  // namespace sw
