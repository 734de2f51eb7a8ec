/*
 * Lays out label text with the default font and collects the glyph quads in one static draw list
 * shared by the whole program. The first access in a new frame, whether it adds a label or reads
 * the list, empties what the previous frame left. A frame's labels must therefore be added and
 * then copied out by appendTo before the frame counter moves on.
 */
#include "engine/ui/GUI.h"

#include "engine/core/Time.h"

namespace sw {

namespace {

struct Labels {
    UiDrawList list;
    long long frame = -1;
};

Labels& labels() {
    static Labels l;
    return l;
}

// Starts a new list on the first use of each frame.
UiDrawList& listOfThisFrame() {
    Labels& l = labels();
    // The initial -1 differs from a frame count of zero or more, so the first call also starts
    // with a cleared list.
    if (l.frame != Time::frameCount()) {
        l.list.clear();
        l.frame = Time::frameCount();
    }
    return l.list;
}

}  // namespace

void GUI::label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    Font* font = Font::defaultFont();
    if (!font || text.empty())
        return;
    TextLayoutSettings s;
    s.pixelSize = style.fontSize;
    s.width = rect.width;
    s.height = rect.height;
    s.anchor = style.alignment;
    s.wrap = style.wordWrap;
    TextLayout layout = font->layout(text, s);
    UiDrawList& list = listOfThisFrame();
    uint32_t rgba = style.textColor.packed();
    const auto& pages = font->pages();
    for (const LaidOutGlyph& g : layout.glyphs) {
        if (g.page < 0 || g.page >= static_cast<int>(pages.size()))
            continue;
        float x0 = rect.x + g.x0, x1 = rect.x + g.x1, y0 = rect.y + g.y0, y1 = rect.y + g.y1;
        const float xy[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
        const float uv[8] = {g.u0, g.v0, g.u1, g.v0, g.u1, g.v1, g.u0, g.v1};
        list.addQuad(pages[static_cast<size_t>(g.page)].get(), xy, uv, rgba);
    }
    // addQuad takes raw texture pointers, so shared references go along to keep the pages alive
    // while the list is in use.
    for (const auto& p : pages)
        list.keepAlive.push_back(p);
}

const UiDrawList& GUI::currentList() {
    return listOfThisFrame();
}

void GUI::appendTo(UiDrawList& out) {
    const UiDrawList& src = listOfThisFrame();
    auto base = static_cast<uint32_t>(out.vertices.size());
    auto firstIndex = static_cast<uint32_t>(out.indices.size());
    out.vertices.insert(out.vertices.end(), src.vertices.begin(), src.vertices.end());
    // Indices are relative to the source list: with 8 vertices already in out, index 2 becomes 10.
    for (uint32_t i : src.indices)
        out.indices.push_back(base + i);
    for (UiDrawCommand c : src.commands) {
        c.firstIndex += firstIndex;
        out.commands.push_back(c);
    }
    out.keepAlive.insert(out.keepAlive.end(), src.keepAlive.begin(), src.keepAlive.end());
}

}  // namespace sw
