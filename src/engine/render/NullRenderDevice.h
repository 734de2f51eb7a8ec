#pragma once
// The headless renderer: draws nothing and uploads nothing, but keeps the screen size the
// cameras compute with, so picking and screen points behave as in a window of that size.

#include "engine/render/RenderDevice.h"

namespace sw {

class NullRenderDevice : public RenderDevice {
public:
    explicit NullRenderDevice(int width = 1280, int height = 720);

    void renderFrame(Scene& scene, const UiDrawList& ui) override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool headless() const override { return true; }
    const RenderStats& stats() const override { return stats_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    long long framesRendered() const { return frames_; }

private:
    int width_;
    int height_;
    long long frames_ = 0;
    RenderStats stats_;
};

}  // namespace sw
