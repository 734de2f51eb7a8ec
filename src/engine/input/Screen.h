#pragma once
// Size of the screen the game draws to, in pixels. The window layer sets it at start-up and on
// every resize; headless runs keep the default 1280 x 720. Screen positions everywhere in the
// engine's input and UI API are in these pixels with the origin at the bottom-left corner and
// y up.

namespace sw {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Ignores non-positive sizes (a minimised window reports 0).
    static void setSize(int width, int height) {
        if (width > 0 && height > 0) {
            width_ = width;
            height_ = height;
        }
    }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

}  // namespace sw
