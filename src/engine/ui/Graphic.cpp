/*
 * Gives visible elements their shared drawing steps: a guaranteed RectTransform, the final vertex
 * colour, and the conversion of local corners to the draw list's pixels.
 */
#include "engine/ui/Graphic.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sw {

void Graphic::awake() {
    RectTransform::of(gameObject());
}

RectTransform& Graphic::rectTransform() const {
    return RectTransform::of(gameObject());
}

uint32_t Graphic::vertexColor(const UiBuildContext& ctx) const {
    Color c = color * tint_;
    c.a *= ctx.alpha;
    return c.packed();
}

void Graphic::addLocalQuad(const UiBuildContext& ctx, const Affine2& toScreen,
                           const Vector2 corners[4], const float uv[8], const Texture2D* texture,
                           uint32_t rgba) {
    assert(ctx.list);
    float xy[8];
    for (int i = 0; i < 4; ++i) {
        Vector2 p = toScreen.apply(corners[i]);
        xy[i * 2] = p.x;
        // Screen points have y up but the list has y down: at height 720, y 700 becomes 20.
        xy[i * 2 + 1] = ctx.screenHeight - p.y;
    }
    ctx.list->addQuad(texture, xy, uv, rgba);
}

}  // namespace sw
