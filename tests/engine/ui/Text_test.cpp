/*
 * Checks the font size and line breaking that a Text element computes, by reading its layout and
 * not by drawing it. Each test builds a fresh scene, puts one text element in the middle of a
 * canvas through makeText, changes its fields and calls currentLayout again, which answers for the
 * fields as they stand at that moment. Field values are in canvas units and the reported size is
 * in screen pixels, so the two agree where the canvas scale is 1, as at 1280x720.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Text.h"

using namespace sw;

namespace {

// Each call adds another canvas to the scene. The returned reference points into that scene, so it
// must not outlive `ui`.
Text& makeText(test::UiTestScene& ui, Vector2 size, const std::string& s) {
    Canvas& canvas = ui.canvas();
    RectTransform& rt =
        ui.element(canvas.gameObject(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    Text& t = rt.gameObject().addComponent<Text>();
    t.text = s;
    return t;
}

}  // namespace

// Glyphs are rasterised at their size on screen: the canvas scale multiplies the font size.
TEST(TextComponent, RasterisesAtTheScreenSizeOfTheCanvas) {
    struct Case {
        int w, h;
        int pixels;
    };
    for (Case c : {Case{1280, 720, 24}, Case{1920, 1080, 36}, Case{640, 360, 12}}) {
        test::UiTestScene ui(c.w, c.h);
        Text& t = makeText(ui, {400, 100}, "钞票");
        t.fontSize = 24;
        int px = 0;
        TextLayout l = t.currentLayout(&px);
        EXPECT_EQ(px, c.pixels) << c.w;
        ASSERT_EQ(l.glyphs.size(), 2u);
        // Both glyphs are full-width, so the step from one to the next is the pixel size itself:
        // 24 * 1.5 = 36 at 1920x1080.
        EXPECT_NEAR(l.glyphs[1].x0 - l.glyphs[0].x0, static_cast<float>(c.pixels), 1.0f);
    }
}

TEST(TextComponent, BestFitShrinksLongTextIntoItsRect) {
    test::UiTestScene ui;
    Text& t = makeText(ui, {300, 60}, "成功领取500钞票!将自卸车停放在施工现场");
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 10;
    t.resizeTextMaxSize = 40;
    int px = 0;
    TextLayout l = t.currentLayout(&px);
    EXPECT_TRUE(l.fits);
    EXPECT_LT(px, 40);
    EXPECT_GE(px, 10);
    for (const LaidOutGlyph& g : l.glyphs)
        EXPECT_LE(g.x1, 300.5f);
    // One size larger would not fit.
    t.resizeTextForBestFit = false;
    t.fontSize = px + 1;
    EXPECT_FALSE(t.currentLayout().fits);
    // A short text keeps the largest size.
    t.resizeTextForBestFit = true;
    t.text = "确定";
    t.currentLayout(&px);
    EXPECT_EQ(px, 40);
}

TEST(TextComponent, TruncateDropsWholeLinesBelowTheRect) {
    test::UiTestScene ui;
    Text& t = makeText(ui, {100, 40}, "将自卸车停放在施工现场");
    t.fontSize = 20;  // five characters a line, three lines; one line fits in 40 units
    t.verticalOverflow = Text::VerticalOverflow::Overflow;
    // Eleven characters at 100 / 20 = 5 a line break as 5 + 5 + 1.
    EXPECT_EQ(t.currentLayout().lineCount, 3);
    t.verticalOverflow = Text::VerticalOverflow::Truncate;
    TextLayout l = t.currentLayout();
    EXPECT_EQ(l.lineCount, 1);
    EXPECT_EQ(l.glyphs.size(), 5u);
}
