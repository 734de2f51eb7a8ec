#pragma once
// Pages of rasterised glyphs. Each page is a Texture2D whose pixels are white with the glyph's
// coverage in alpha, so the vertex colour tints text. Rectangles are packed in shelves; a new
// page is added when the current one is full.

#include <cstdint>
#include <vector>

#include "engine/render/Texture2D.h"

namespace sw {

struct AtlasSlot {
    int page = -1;  // index into pages(); -1: nothing was placed
    int x = 0;      // top-left pixel of the slot in the page
    int y = 0;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024);

    // Copies a coverage bitmap (one byte per pixel, rows of `pitch` bytes) into a free slot.
    // Bitmaps larger than a page are refused (page -1).
    AtlasSlot add(int width, int height, const uint8_t* coverage, int pitch);

    int pageSize() const { return pageSize_; }
    const std::vector<TexturePtr>& pages() const { return pages_; }

private:
    void addPage();

    int pageSize_;
    std::vector<TexturePtr> pages_;
    int shelfX_ = 0;       // next free x on the current shelf
    int shelfY_ = 0;       // top of the current shelf
    int shelfHeight_ = 0;  // tallest slot on the current shelf
};

}  // namespace sw
