/*
 * Checks that a pixel buffer covers the given size, then has stb_image_write encode it as a PNG,
 * with alpha either forced to 255 in a copy or kept as given.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <ctime>

#include "engine/core/Log.h"

namespace sw {

bool Screenshot::writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                          int height) {
    // The signs are tested first because a negative size cast to size_t would turn huge. A 2x2
    // image needs 16 bytes; a longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::error("screenshot ", path, ": bad image ", width, "x", height);
        return false;
    }
    // The window's alpha channel carries blending leftovers; a screenshot is always opaque.
    std::vector<uint8_t> opaque(rgba.begin(), rgba.begin() + static_cast<long>(width) * height * 4);
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
        Log::error("screenshot: could not write ", path);
        return false;
    }
    Log::info("screenshot written: ", path);
    return true;
}

bool Screenshot::writePngWithAlpha(const std::string& path, const std::vector<uint8_t>& rgba,
                                   int width, int height) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::error("png ", path, ": bad image ", width, "x", height);
        return false;
    }
    // The last argument is the row stride in bytes, so rows must be tightly packed; a zero result
    // means failure.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::error("png: could not write ", path);
        return false;
    }
    return true;
}

std::string Screenshot::timestampedName() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    // Resolution is one second, so two calls within the same second return the same name.
    std::strftime(buf, sizeof buf, "sitework-%Y%m%d-%H%M%S.png", &tm);
    return buf;
}

}  // namespace sw
