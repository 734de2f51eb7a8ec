#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace sw {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture2D::Texture2D(int width, int height, std::string name)
    : width_(width),
      height_(height),
      name_(std::move(name)),
      id_(nextTextureId++),
      pixels_(static_cast<size_t>(width) * height * 4, 255) {
    assert(width > 0 && height > 0);
}

void Texture2D::setPixel(int x, int y, Color c) {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    uint32_t p = c.packed();
    uint8_t* d = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    d[0] = p & 0xFF;
    d[1] = (p >> 8) & 0xFF;
    d[2] = (p >> 16) & 0xFF;
    d[3] = (p >> 24) & 0xFF;
}

Color Texture2D::getPixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    const uint8_t* d = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {d[0] / 255.0f, d[1] / 255.0f, d[2] / 255.0f, d[3] / 255.0f};
}

void Texture2D::fill(Color c) {
    uint32_t p = c.packed();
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
