#pragma once
// The game's icon, drawn in code (the repository holds no images): a yellow dump truck with a
// raised bed on a dark slate tile. Used for the window and written as the desktop icon.

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class AppIcon {
public:
    // RGBA pixels, top row first, of a size x size icon.
    static std::vector<uint8_t> pixels(int size);
    // Writes the icon as a PNG; false, logged, on failure.
    static bool writePng(const std::string& path, int size);
};

}  // namespace app
