#pragma once
// A picture for an Image: a rectangle of a texture, with borders for nine-slice panels.

#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

namespace sw {

struct Sprite {
    TexturePtr texture;           // the pixels (shared by the sprites cut from it)
    float x = 0, y = 0;           // top-left of the rectangle in texture pixels
    float width = 0, height = 0;  // size of the rectangle in texture pixels
    // Nine-slice borders in texture pixels (left, bottom, right, top); all 0: not sliced.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    // Texture pixels per canvas unit of the borders of a sliced image.
    float pixelsPerUnit = 1.0f;
    std::string name;

    bool hasBorder() const {
        return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0;
    }
    // A sprite showing the whole texture.
    static std::shared_ptr<Sprite> whole(TexturePtr texture, std::string name = {}) {
        auto s = std::make_shared<Sprite>();
        s->width = static_cast<float>(texture->width());
        s->height = static_cast<float>(texture->height());
        s->name = name.empty() ? texture->name() : std::move(name);
        s->texture = std::move(texture);
        return s;
    }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace sw
