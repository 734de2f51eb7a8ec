/*
 * Packs glyph bitmaps left to right on horizontal shelves, opening a new shelf when a row is full
 * and a new page when the height runs out. Only the last page receives glyphs, and slots are not
 * freed or moved, so coordinates handed out earlier stay valid.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace sw {

namespace {
constexpr int kPadding = 1;  // empty pixels around each glyph so bilinear sampling stays clean
}

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(pageSize) {
    assert(pageSize >= 16);
}

void GlyphAtlas::addPage() {
    // Coverage only: a quarter of the memory of RGBA, on the CPU and on the GPU.
    auto page = std::make_shared<Texture2D>(
        pageSize_, pageSize_, "glyphs" + std::to_string(pages_.size()), Texture2D::Format::Alpha8);
    page->filter = Texture2D::Filter::Linear;
    page->wrap = Texture2D::Wrap::Clamp;
    page->fill(Color(1, 1, 1, 0));
    pages_.push_back(std::move(page));
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

AtlasSlot GlyphAtlas::add(int width, int height, const uint8_t* coverage, int pitch) {
    int w = width + 2 * kPadding;
    int h = height + 2 * kPadding;
    // Checked before a page is opened, so a refused bitmap leaves the atlas unchanged.
    if (w > pageSize_ || h > pageSize_)
        return {};
    if (pages_.empty())
        addPage();
    // On a 1024 page with shelfX_ at 1020, a padded width of 12 would reach 1032, so a new shelf
    // starts.
    if (shelfX_ + w > pageSize_) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > pageSize_)
        addPage();
    AtlasSlot slot{static_cast<int>(pages_.size()) - 1, shelfX_ + kPadding, shelfY_ + kPadding};
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);

    Texture2D& page = *pages_.back();
    auto& px = page.pixels();
    for (int row = 0; row < height; ++row) {
        // Source rows are pitch bytes apart, which can differ from width.
        const uint8_t* src = coverage + static_cast<ptrdiff_t>(row) * pitch;
        for (int col = 0; col < width; ++col) {
            px[static_cast<size_t>(slot.y + row) * pageSize_ + slot.x + col] = src[col];
        }
    }
    page.markDirty();
    return slot;
}

}  // namespace sw
