#include "app/WindowState.h"

#include <algorithm>

#include "engine/render/Window.h"
#include "engine/render/WindowOptions.h"
#include "engine/store/Store.h"

namespace app {

void WindowState::restore(sw::WindowOptions& o, bool sizeGiven, bool fullscreenGiven) {
    if (!sizeGiven && sw::Store::hasKey(kWidth) && sw::Store::hasKey(kHeight)) {
        // A damaged value falls back into a usable window, never a 0 or giant one.
        o.width = std::clamp(sw::Store::readInt(kWidth, o.width), 320, 8192);
        o.height = std::clamp(sw::Store::readInt(kHeight, o.height), 240, 8192);
    }
    if (sw::Store::hasKey(kX) && sw::Store::hasKey(kY)) {
        // The window checks the place against the displays there are now.
        o.positioned = true;
        o.x = sw::Store::readInt(kX, 0);
        o.y = sw::Store::readInt(kY, 0);
    }
    if (!fullscreenGiven)
        o.fullscreen = sw::Store::readInt(kFullscreen, 0) != 0;
}

void WindowState::remember(const sw::Window& window) {
    const sw::WindowRect r = window.windowedRect();
    if (r.width > 0 && r.height > 0) {
        sw::Store::writeInt(kX, r.x);
        sw::Store::writeInt(kY, r.y);
        sw::Store::writeInt(kWidth, r.width);
        sw::Store::writeInt(kHeight, r.height);
    }
    sw::Store::writeInt(kFullscreen, window.fullscreen() ? 1 : 0);
}

}  // namespace app
