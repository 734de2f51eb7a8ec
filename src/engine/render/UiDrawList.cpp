/*
 * Appends quads as four vertices and two triangles, growing the last command where it can. Only
 * the last one is tried, because joining an earlier one would change the drawing order.
 */
#include "engine/render/UiDrawList.h"

namespace sw {

void UiDrawList::addQuad(const Texture2D* texture, const float xy[8], const float uv[8],
                         uint32_t rgba, int clipX, int clipY, int clipW, int clipH) {
    auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back({xy[i * 2], xy[i * 2 + 1], uv[i * 2], uv[i * 2 + 1], rgba});
    bool merge = !commands.empty() && commands.back().texture == texture &&
                 commands.back().clipX == clipX && commands.back().clipY == clipY &&
                 commands.back().clipW == clipW && commands.back().clipH == clipH;
    // Must run before the indices are pushed: firstIndex is where this quad's six begin.
    if (!merge)
        commands.push_back(
            {texture, static_cast<uint32_t>(indices.size()), 0, clipX, clipY, clipW, clipH});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    commands.back().indexCount += 6;
}

}  // namespace sw
