#pragma once
// CPU-side RGBA8 image. Code that draws (procedural textures, the glyph atlas, sprites) writes
// pixels and calls markDirty(); the renderer uploads a texture again when its version changed.
// Headless runs never touch the GPU.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace sw {

class Texture2D {
public:
    enum class Filter { Nearest, Linear, Mipmapped };
    enum class Wrap { Repeat, Clamp };

    Texture2D(int width, int height, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Unique for the program run; the renderer's cache key (never reused, unlike addresses).
    uint64_t id() const { return id_; }
    // Row 0 is the top row of the image.
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void setPixel(int x, int y, Color c);
    Color getPixel(int x, int y) const;
    void fill(Color c);

    // Bumps the version so the renderer re-uploads (optionally only rows [y0, y1)).
    void markDirty();
    uint64_t version() const { return version_; }

    Filter filter = Filter::Mipmapped;
    Wrap wrap = Wrap::Repeat;

private:
    int width_;
    int height_;
    std::string name_;
    uint64_t id_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace sw
