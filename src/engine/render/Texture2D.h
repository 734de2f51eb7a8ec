#pragma once
// CPU-side image, RGBA8 or coverage only (Alpha8: white with one byte of alpha a texel, a
// quarter of the memory, on the CPU and the GPU, for the glyph atlas). Code that draws
// (procedural textures, the glyph atlas, sprites) writes pixels and calls markDirty(); the
// renderer uploads a texture again when its version changed. Headless runs never touch the
// GPU.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace sw {

class Texture2D {
public:
    enum class Filter { Nearest, Linear, Mipmapped };
    enum class Wrap { Repeat, Clamp };
    enum class Format { Rgba8, Alpha8 };

    Texture2D(int width, int height, std::string name = {}, Format format = Format::Rgba8);
    // A texture whose pixels are painted by painter(x, y) when they are first needed (drawn,
    // read or written): procedural textures cost a headless run nothing. The painter must
    // own what it uses.
    static std::shared_ptr<Texture2D> painted(int width, int height, std::string name,
                                              std::function<Color(int x, int y)> painter);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Unique for the program run; the renderer's cache key (never reused, unlike addresses).
    uint64_t id() const { return id_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::Alpha8 ? 1 : 4; }
    // Row 0 is the top row of the image; bytesPerPixel() bytes a pixel.
    std::vector<uint8_t>& pixels() {
        paint();
        return pixels_;
    }
    const std::vector<uint8_t>& pixels() const {
        paint();
        return pixels_;
    }
    // False while a painted texture's pixels have not been needed yet.
    bool isPainted() const { return !painter_; }
    void setPixel(int x, int y, Color c);
    Color getPixel(int x, int y) const;
    void fill(Color c);

    // Bumps the version so the renderer re-uploads (optionally only rows [y0, y1)).
    void markDirty();
    uint64_t version() const { return version_; }

    Filter filter = Filter::Mipmapped;
    Wrap wrap = Wrap::Repeat;

private:
    void paint() const {
        if (painter_)
            paintNow();
    }
    void paintNow() const;

    int width_;
    int height_;
    Format format_ = Format::Rgba8;
    std::string name_;
    uint64_t id_;
    // Filled on first use when a painter is waiting (see painted()).
    mutable std::vector<uint8_t> pixels_;
    mutable std::function<Color(int, int)> painter_;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace sw
