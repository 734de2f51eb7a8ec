#pragma once
// An off-screen colour target a Camera renders into (the minimap). Its texture() can be drawn by
// the UI or put on a material like any texture; the GL renderer keeps the pixels on the GPU, so
// the CPU-side image stays as created.

#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

namespace sw {

class RenderTexture {
public:
    RenderTexture(int width, int height, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const TexturePtr& texture() const { return texture_; }

private:
    int width_;
    int height_;
    TexturePtr texture_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace sw
