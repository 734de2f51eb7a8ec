/*
 * Gives Camera a fixed screen size and counts frames without drawing; pixel reads fail, report
 * zero size and leave the buffer untouched.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/render/Camera.h"

namespace sw {

NullRenderDevice::NullRenderDevice(int width, int height) : width_(width), height_(height) {
    Camera::setScreenSize(width_, height_);
}

void NullRenderDevice::renderFrame(Scene& /*scene*/, const UiDrawList& /*ui*/) {
    // Set again each frame, replacing any size set in between.
    Camera::setScreenSize(width_, height_);
    ++frames_;
    savePendingScreenshot();
}

bool NullRenderDevice::readPixels(std::vector<uint8_t>& /*rgba*/, int& width, int& height) {
    width = height = 0;
    return false;
}

}  // namespace sw
