#pragma once
// Immediate-mode labels for onGUI: each call draws a text for this frame only, on top of every
// canvas. Rectangles are screen pixels from the top-left corner, y down; font sizes are
// pixels (no canvas scaling). Text may overflow its rectangle.

#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"

namespace sw {

struct GUIStyle {
    int fontSize = 14;  // pixels
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
};

class GUI {
public:
    static void label(const Rect& rect, std::string_view text, const GUIStyle& style = {});

    // Appends this frame's labels (labels of earlier frames are dropped).
    static void appendTo(UiDrawList& out);
    // This frame's labels (for tests).
    static const UiDrawList& currentList();
};

}  // namespace sw
