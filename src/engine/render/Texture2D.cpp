/*
 * Holds an image's bytes on the CPU and fills them late when a painter was given. The pixel
 * functions first call paint(), which runs a waiting painter through paintNow() and afterwards
 * costs one test. setPixel() leaves the version alone, so a caller writes a batch and then calls
 * markDirty() once, while fill() marks the texture itself.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace sw {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

// bytesPerPixel() reads format_, which is declared before pixels_ and so is already set here.
// Every byte starts at 255: opaque white, or full coverage in Alpha8.
Texture2D::Texture2D(int width, int height, std::string name, Format format)
    : width_(width),
      height_(height),
      format_(format),
      name_(std::move(name)),
      id_(nextTextureId++),
      pixels_(static_cast<size_t>(width) * height * bytesPerPixel(), 255) {
    assert(width > 0 && height > 0);
}

std::shared_ptr<Texture2D> Texture2D::painted(int width, int height, std::string name,
                                              std::function<Color(int x, int y)> painter) {
    // Built at 1 x 1 so that no full-size buffer is allocated, then given its real size: width()
    // and height() are right before any pixel exists.
    auto t = std::make_shared<Texture2D>(1, 1, std::move(name));
    t->width_ = width;
    t->height_ = height;
    t->pixels_.clear();
    t->pixels_.shrink_to_fit();
    t->painter_ = std::move(painter);
    return t;
}

void Texture2D::paintNow() const {
    // Taken out first: the painter runs once, and the pixels it writes go through the plain
    // path below.
    auto painter = std::move(painter_);
    // A moved-from std::function may still hold a target; without this null, setPixel() below
    // could enter paintNow() again.
    painter_ = nullptr;
    pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 255);
    auto* self = const_cast<Texture2D*>(this);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            self->setPixel(x, y, painter(x, y));
}

void Texture2D::setPixel(int x, int y, Color c) {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    paint();
    uint32_t p = c.packed();
    if (format_ == Format::Alpha8) {
        pixels_[static_cast<size_t>(y) * width_ + x] = (p >> 24) & 0xFF;
        return;
    }
    uint8_t* d = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    d[0] = p & 0xFF;
    d[1] = (p >> 8) & 0xFF;
    d[2] = (p >> 16) & 0xFF;
    d[3] = (p >> 24) & 0xFF;
}

Color Texture2D::getPixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    paint();
    if (format_ == Format::Alpha8)
        return {1.0f, 1.0f, 1.0f, pixels_[static_cast<size_t>(y) * width_ + x] / 255.0f};
    const uint8_t* d = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {d[0] / 255.0f, d[1] / 255.0f, d[2] / 255.0f, d[3] / 255.0f};
}

void Texture2D::fill(Color c) {
    paint();
    uint32_t p = c.packed();
    if (format_ == Format::Alpha8) {
        std::fill(pixels_.begin(), pixels_.end(), static_cast<uint8_t>((p >> 24) & 0xFF));
        markDirty();
        return;
    }
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = p & 0xFF;
        pixels_[i + 1] = (p >> 8) & 0xFF;
        pixels_[i + 2] = (p >> 16) & 0xFF;
        pixels_[i + 3] = (p >> 24) & 0xFF;
    }
    markDirty();
}

void Texture2D::markDirty() {
    ++version_;
}

}  // namespace sw
