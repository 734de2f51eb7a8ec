#pragma once
// A UTF-8 text (Chinese and Latin) laid out in its RectTransform's rectangle with the game's
// font. Glyphs are rasterised at the size they appear on screen (font size x canvas scale),
// so text stays sharp at every resolution.

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace sw {

class Text : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    std::string text;
    int fontSize = 24;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
    float lineSpacing = 1.0f;
    // Best fit: the largest size from resizeTextMaxSize down to resizeTextMinSize that fits.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 18;
    int resizeTextMaxSize = 40;
    Font* font = nullptr;  // null: Font::defaultFont()

    Text() { raycastTarget = false; }

    void setText(std::string t) { text = std::move(t); }
    // The layout in screen pixels as drawn at the current screen size (glyph boxes relative to
    // the rect's top-left, y down), and the pixel size used.
    TextLayout currentLayout(int* pixelSize = nullptr) const;
    // Width and height the text needs in canvas units on one line / wrapped to the rect.
    float preferredWidth() const;
    float preferredHeight() const;

    void populate(const UiBuildContext& ctx) override;

private:
    Font* activeFont() const;
    float canvasScale() const;

    bool warnedSmall_ = false;
};

}  // namespace sw
