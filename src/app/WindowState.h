#pragma once
// The window's size, place and fullscreen state, kept in the settings store between runs.

namespace sw {
class Window;
struct WindowOptions;
}  // namespace sw

namespace app {

class WindowState {
public:
    // Store keys (settings of this desktop build, beside the game's own keys).
    static constexpr const char* kX = "windowX";
    static constexpr const char* kY = "windowY";
    static constexpr const char* kWidth = "windowWidth";
    static constexpr const char* kHeight = "windowHeight";
    static constexpr const char* kFullscreen = "windowFullscreen";

    // Puts the remembered state into the window options. A size or fullscreen given on the
    // command line wins over the remembered one.
    static void restore(sw::WindowOptions& options, bool sizeGiven, bool fullscreenGiven);
    // Remembers the window's state (its last windowed place and size, and whether it is
    // fullscreen).
    static void remember(const sw::Window& window);
};

}  // namespace app
