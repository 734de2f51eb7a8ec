#pragma once
// PNG output of frames (F12, --screenshot).

#include <cstdint>
#include <string>
#include <vector>

namespace sw {

class Screenshot {
public:
    // Writes RGBA pixels (top row first) as an opaque PNG; false, logged, on failure.
    static bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                         int height);
    // Writes RGBA pixels (top row first) as a PNG with their alpha (icons); false, logged.
    static bool writePngWithAlpha(const std::string& path, const std::vector<uint8_t>& rgba,
                                  int width, int height);
    // "sitework-YYYYMMDD-HHMMSS.png" for the current local time (the F12 key's file name).
    static std::string timestampedName();
};

}  // namespace sw
