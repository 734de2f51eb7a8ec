/*
 * Draws the image as quads in local units, which addLocalQuad converts to screen pixels. populate
 * fetches the rectangle, transform and colour once and hands them to the routine for the chosen
 * type. Geometry runs with y up while texture rows run downwards, so UvMap does the flip for the
 * sliced and filled shapes. An image without a sprite goes the same way with a null texture.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace sw {

namespace {

// Texture coordinates of a point given as fractions (fx right, fy up) of the sprite rect.
struct UvMap {
    // The defaults cover the whole texture, which is what uvOf returns when there is no sprite or
    // texture.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // u0/v0: left/top, u1/v1: right/bottom
    float u(float fx) const { return u0 + (u1 - u0) * fx; }
    // fy runs upwards, so 0 yields the bottom edge v1 and 1 yields the top edge v0.
    float v(float fy) const { return v1 + (v0 - v1) * fy; }
};

UvMap uvOf(const Sprite* s) {
    if (!s || !s->texture)
        return {};
    float tw = static_cast<float>(s->texture->width());
    float th = static_cast<float>(s->texture->height());
    // Sprite pixels become fractions of the texture: x 64 and width 32 in a 256 wide texture give
    // u from 0.25 to 0.375.
    return {s->x / tw, s->y / th, (s->x + s->width) / tw, (s->y + s->height) / th};
}

}  // namespace

void Image::setFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::populate(const UiBuildContext& ctx) {
    RectTransform& rt = rectTransform();
    Rect r = rt.rect();
    Affine2 m = rt.localToScreen();
    uint32_t c = vertexColor(ctx);
    // The top byte of the packed colour is alpha. Leaving here also skips the keepAlive entry.
    if ((c >> 24) == 0)
        return;  // fully transparent
    // The quads carry a raw texture pointer, so the list takes a shared reference in case the
    // sprite is changed before drawing.
    if (sprite && sprite->texture)
        ctx.list->keepAlive.push_back(sprite->texture);
    switch (type) {
        case Type::Simple:
            populateSimple(ctx, r, m, c);
            break;
        case Type::Sliced:
            // populateSliced dereferences the sprite without a check, so a missing sprite must be
            // turned away here.
            if (sprite && sprite->hasBorder())
                populateSliced(ctx, r, m, c);
            else
                populateSimple(ctx, r, m, c);
            break;
        case Type::Filled:
            populateFilled(ctx, r, m, c);
            break;
    }
}

void Image::populateSimple(const UiBuildContext& ctx, const Rect& rIn, const Affine2& m,
                           uint32_t c) {
    Rect r = rIn;
    if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0) {
        float aspect = sprite->width / sprite->height;
        // The rect is wider than the sprite, so the height decides. A square sprite in a 200 by
        // 100 rect gets width 100 and moves right by 50 to stay centred. The lower bound on the
        // height avoids a division by zero.
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    UvMap uv = uvOf(sprite.get());
    const Vector2 q[4] = {
        {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}, {r.xMin(), r.yMin()}};
    const float t[8] = {uv.u0, uv.v0, uv.u1, uv.v0, uv.u1, uv.v1, uv.u0, uv.v1};
    addLocalQuad(ctx, m, q, t, sprite ? sprite->texture.get() : nullptr, c);
}

void Image::populateSliced(const UiBuildContext& ctx, const Rect& r, const Affine2& m, uint32_t c) {
    const Sprite& s = *sprite;
    // Borders are stored in sprite pixels; dividing by pixelsPerUnit makes them local units, and
    // the lower bound prevents division by zero.
    float ppu = std::max(s.pixelsPerUnit, 1e-3f);
    // Borders in local units, shrunk together when the rect is smaller than they are.
    float bl = s.borderLeft / ppu, br = s.borderRight / ppu;
    float bb = s.borderBottom / ppu, bt = s.borderTop / ppu;
    // Borders of 20 and 20 in a width of 30 give k 0.75, so each becomes 15 and they meet without
    // overlapping. The middle column then has no width and is skipped in the loop.
    if (bl + br > r.width && bl + br > 0) {
        float k = r.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
    // Texture cuts use the unshrunk borders, so a squeezed corner still shows its whole artwork,
    // only smaller.
    const float fx[4] = {0, s.borderLeft / s.width, 1 - s.borderRight / s.width, 1};
    const float fy[4] = {0, s.borderBottom / s.height, 1 - s.borderTop / s.height, 1};
    UvMap uv = uvOf(&s);
    // Rows go from bottom to top and columns from left to right, so j + 1 is the upper edge of a
    // cell.
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0)
                continue;
            const Vector2 q[4] = {
                {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}, {xs[i], ys[j]}};
            const float t[8] = {uv.u(fx[i]),     uv.v(fy[j + 1]), uv.u(fx[i + 1]), uv.v(fy[j + 1]),
                                uv.u(fx[i + 1]), uv.v(fy[j]),     uv.u(fx[i]),     uv.v(fy[j])};
            addLocalQuad(ctx, m, q, t, s.texture.get(), c);
        }
    }
}

void Image::populateFilled(const UiBuildContext& ctx, const Rect& r, const Affine2& m, uint32_t c) {
    if (fillAmount_ <= 0.0f)
        return;
    UvMap uv = uvOf(sprite.get());
    const Texture2D* tex = sprite ? sprite->texture.get() : nullptr;
    auto at = [&](float fx, float fy) { return Vector2{r.x + r.width * fx, r.y + r.height * fy}; };
    // Horizontal and vertical fills are one quad. The same fractions cut the rect and the texture,
    // so the picture is cropped instead of squeezed: amount 0.3 from the right gives f0x 0.7 and
    // shows the right 30 percent of both.
    if (fillMethod != FillMethod::Radial360) {
        float f0x = 0, f1x = 1, f0y = 0, f1y = 1;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1)
                f0x = 1 - fillAmount_;
            else
                f1x = fillAmount_;
        } else {
            if (fillOrigin == 1)
                f0y = 1 - fillAmount_;
            else
                f1y = fillAmount_;
        }
        const Vector2 q[4] = {at(f0x, f1y), at(f1x, f1y), at(f1x, f0y), at(f0x, f0y)};
        const float t[8] = {uv.u(f0x), uv.v(f1y), uv.u(f1x), uv.v(f1y),
                            uv.u(f1x), uv.v(f0y), uv.u(f0x), uv.v(f0y)};
        addLocalQuad(ctx, m, q, t, tex, c);
        return;
    }
    // Radial: a fan of triangles from the centre to the rect's outline, split at the corners
    // so every triangle's outer edge lies on one side of the rect.
    float startDeg = fillOrigin == 0   ? -90.0f
                     : fillOrigin == 1 ? 0.0f
                     : fillOrigin == 2 ? 90.0f
                                       : 180.0f;
    // Angles grow counterclockwise because local y points up, so a clockwise fill subtracts them.
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = 360.0f * fillAmount_;
    auto outline = [](float deg) {  // point on the unit square [-1,1]^2 in direction deg
        float rad = deg * Mathf::Deg2Rad;
        float x = std::cos(rad), y = std::sin(rad);
        // Dividing by the larger component pushes the point from the circle onto the square's
        // edge: 45 degrees gives (1, 1). The larger component is at least about 0.7, so k stays
        // finite.
        float k = 1.0f / std::max(std::fabs(x), std::fabs(y));
        return Vector2{x * k, y * k};
    };
    std::vector<float> angles{0.0f};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Offsets along the sweep at which the ray passes a corner.
        float off = std::fmod((corner - startDeg) * dir + 720.0f, 360.0f);
        // Corners beyond the sweep are left out. Clockwise from the bottom, the 225 degree corner
        // lies at offset 45, so a quarter fill with sweep 90 has the angles 0, 45 and 90 and draws
        // two triangles.
        if (off > 0.0f && off < sweep)
            angles.push_back(off);
    }
    angles.push_back(sweep);
    // Corners were visited in fixed order, not in sweep order, and the fan below needs
    // neighbouring angles next to each other.
    std::sort(angles.begin(), angles.end());
    auto local = [&](Vector2 p) { return at((p.x + 1) * 0.5f, (p.y + 1) * 0.5f); };
    auto tc = [&](Vector2 p) {
        return std::pair<float, float>{uv.u((p.x + 1) * 0.5f), uv.v((p.y + 1) * 0.5f)};
    };
    Vector2 centre{0, 0};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vector2 a = outline(startDeg + dir * angles[i]);
        Vector2 b = outline(startDeg + dir * angles[i + 1]);
        // addLocalQuad wants four corners, so b is repeated and the quad's second half has no
        // area.
        const Vector2 q[4] = {local(centre), local(a), local(b), local(b)};
        auto [cu, cv] = tc(centre);
        auto [au, av] = tc(a);
        auto [bu, bv] = tc(b);
        const float t[8] = {cu, cv, au, av, bu, bv, bu, bv};
        addLocalQuad(ctx, m, q, t, tex, c);
    }
}

}  // namespace sw
