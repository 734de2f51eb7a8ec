/*
 * Turns a string into textured glyph quads for a canvas. The layout is done in screen pixels, at
 * the font size times the canvas scale, so glyphs are picked for the size they appear at;
 * populate() and the preferred sizes divide by the scale to return to local units. currentLayout()
 * does the fitting and truncation for both populate() and preferredHeight().
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace sw {

namespace {
constexpr int kMinChineseSize = 18;  // smallest legible Chinese size at 720p
}  // namespace

Font* Text::activeFont() const {
    return font ? font : Font::defaultFont();
}

float Text::canvasScale() const {
    Canvas* c = rectTransform().canvas();
    return c ? c->scaleFactor() : 1.0f;
}

// Without a font it returns an empty layout and leaves pixelSizeOut unwritten.
TextLayout Text::currentLayout(int* pixelSizeOut) const {
    Font* f = activeFont();
    if (!f)
        return {};
    float scale = canvasScale();
    Rect r = rectTransform().rect();
    TextLayoutSettings s;
    // The box width also aligns lines that may overflow it (wrap off).
    s.width = std::max(r.width * scale, 1.0f);
    s.height = std::max(r.height * scale, 1.0f);
    s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    s.anchor = alignment;
    s.lineSpacing = lineSpacing;
    auto place = [&](int size) {
        // Writes into the shared settings, so s.pixelSize below is that of the last size tried.
        // Size 20 at scale 1.5 gives 30 pixels.
        s.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
        return f->layout(text, s);
    };
    int size = fontSize;
    TextLayout l;
    if (resizeTextForBestFit) {
        int lo = std::min(resizeTextMinSize, resizeTextMaxSize);
        // Best fit ignores fontSize and takes the largest size that fits. If none does, the loop
        // ends one below lo and the size is raised back to it.
        for (size = resizeTextMaxSize; size >= lo; --size) {
            l = place(size);
            if (l.fits)
                break;
        }
        size = std::max(size, lo);
        if (!l.fits)
            l = place(size);
    } else {
        l = place(size);
    }
    if (verticalOverflow == VerticalOverflow::Truncate && l.lineCount > 1) {
        // Whole lines that fall below the rect are dropped (the first line always shows).
        float limit = s.height + 1.0f;
        float lineH = f->lineHeight(s.pixelSize) * lineSpacing;
        // The slack of about a pixel saves a line that misses by rounding: height 59 with lines of
        // 20 keeps 3, height 50 keeps 2.
        int keep = std::max(1, static_cast<int>(std::floor((limit + 0.01f) / lineH)));
        if (keep < l.lineCount) {
            l.lineCount = keep;
            std::erase_if(l.glyphs, [&](const LaidOutGlyph& g) { return g.line >= keep; });
        }
    }
    if (pixelSizeOut)
        *pixelSizeOut = s.pixelSize;
    return l;
}

// Width of the unwrapped text at fontSize; best fit is not considered.
float Text::preferredWidth() const {
    Font* f = activeFont();
    if (!f)
        return 0;
    float scale = canvasScale();
    TextLayoutSettings s;
    s.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    s.wrap = false;
    return f->layout(text, s).width / scale;
}

// Depends on the current rectangle, since its width decides the wrapping.
float Text::preferredHeight() const {
    return currentLayout().height / canvasScale();
}

void Text::populate(const UiBuildContext& ctx) {
    if (text.empty())
        return;
    Font* f = activeFont();
    if (!f)
        return;
    uint32_t c = vertexColor(ctx);
    if ((c >> 24) == 0)
        return;
    RectTransform& rt = rectTransform();
    Rect r = rt.rect();
    Affine2 m = rt.localToScreen();
    // Must match the scale currentLayout() used, or the glyphs would not fill the rectangle as
    // laid out.
    float inv = 1.0f / std::max(ctx.canvasScale, 1e-6f);
    TextLayout l = currentLayout();
    const auto& pages = f->pages();
    for (const LaidOutGlyph& g : l.glyphs) {
        if (g.page < 0 || g.page >= static_cast<int>(pages.size()))
            continue;
        // Layout pixels (from the rect's top-left, y down) -> local units (y up).
        float x0 = r.xMin() + g.x0 * inv, x1 = r.xMin() + g.x1 * inv;
        float y0 = r.yMax() - g.y0 * inv, y1 = r.yMax() - g.y1 * inv;
        // Corners run top-left, top-right, bottom-right, bottom-left; the texture coordinates
        // follow the same order.
        const Vector2 q[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const float t[8] = {g.u0, g.v0, g.u1, g.v0, g.u1, g.v1, g.u0, g.v1};
        addLocalQuad(ctx, m, q, t, pages[static_cast<size_t>(g.page)].get(), c);
    }
    // The quads were given raw page pointers, so the list takes shared ownership.
    for (const auto& p : pages)
        ctx.list->keepAlive.push_back(p);
}

}  // namespace sw
