/*
 * Saves frames as PNG files, at once or when a renderer finishes the frame after a request.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"

namespace sw {

bool RenderDevice::saveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        Log::warning("screenshot ", path, ": no frame to save (headless renderer)");
        return false;
    }
    return Screenshot::writePng(path, rgba, w, h);
}

void RenderDevice::savePendingScreenshot() {
    if (pendingScreenshot_.empty())
        return;
    // Taken out before saving, so a save that fails is not tried again on the next frame.
    std::string path = std::move(pendingScreenshot_);
    pendingScreenshot_.clear();
    saveScreenshot(path);
}

}  // namespace sw
