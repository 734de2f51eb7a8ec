/*
 * Sets up the texture that stands for an off-screen target, filtered smoothly and clamped so
 * opposite edges do not mix.
 */
#include "engine/render/RenderTexture.h"

#include <cassert>

namespace sw {

RenderTexture::RenderTexture(int width, int height, std::string name)
    : width_(width), height_(height) {
    assert(width > 0 && height > 0);
    texture_ = std::make_shared<Texture2D>(width, height, std::move(name));
    texture_->filter = Texture2D::Filter::Linear;
    texture_->wrap = Texture2D::Wrap::Clamp;
}

}  // namespace sw
