#pragma once
// What the UI layer hands the renderer each frame: textured, coloured triangles in screen
// pixels (origin top-left, y down), drawn in order after the 3D scene, with alpha blending.

#include <cstdint>
#include <vector>

#include "engine/render/Texture2D.h"

namespace sw {

struct UiVertex {
    float x, y;     // screen pixels
    float u, v;     // texture coordinates (0,0 = top-left of the texture)
    uint32_t rgba;  // vertex colour, bytes R, G, B, A (Color::packed())
};

struct UiDrawCommand {
    const Texture2D* texture = nullptr;  // null: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Scissor rectangle in screen pixels; width 0 means none.
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    // Textures referenced by commands stay alive until the frame is drawn.
    std::vector<TexturePtr> keepAlive;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        keepAlive.clear();
    }
    // Appends a quad (corners top-left, top-right, bottom-right, bottom-left), merging into the
    // last command when the texture and clip match.
    void addQuad(const Texture2D* texture, const float xy[8], const float uv[8], uint32_t rgba,
                 int clipX = 0, int clipY = 0, int clipW = 0, int clipH = 0);
};

}  // namespace sw
