#pragma once
// What the app loop talks to for drawing: the GL Renderer in a window, or the NullRenderDevice
// in headless runs. Game code never sees which one is used.
//
// Per frame, after the engine's OnGUI (the UI layer has filled its draw list):
//     device.renderFrame(*scene, uiList);
//     window.swap();              // GL only

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderStats.h"
#include "engine/render/UiDrawList.h"

namespace sw {

class Scene;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Draws every enabled camera of the scene (render-texture cameras first, then by depth),
    // then the UI on top.
    virtual void renderFrame(Scene& scene, const UiDrawList& ui) = 0;

    // The last frame's pixels, RGBA, top row first. False when there are none (headless).
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // Writes the frame just drawn (call before the window's swap) as an opaque PNG. False, with
    // a logged reason, when it cannot.
    bool saveScreenshot(const std::string& path);
    // Saves a screenshot at the end of the next renderFrame (F12 arrives between frames, when
    // the back buffer no longer holds a finished frame).
    void requestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }
    bool screenshotPending() const { return !pendingScreenshot_.empty(); }

    virtual bool headless() const = 0;
    virtual const RenderStats& stats() const = 0;
    // Size of the frame in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

protected:
    // Renderers call this at the end of renderFrame.
    void savePendingScreenshot();

private:
    std::string pendingScreenshot_;
};

}  // namespace sw
