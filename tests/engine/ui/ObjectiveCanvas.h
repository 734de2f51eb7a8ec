#pragma once
// The test canvas of the drawing tests: a rounded slate panel with the objective text and a
// yellow button with a dark caption, and the pixel checks that show they were drawn. Used for
// the CPU rasterisation of the draw list and for the GL renderer's frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace sw::test {

inline const Color kBackdrop = Color::hex(0x6E8B5A);
inline const Color kSlate = Color::hex(0x1E2A36, 0.85f);
inline const Color kYellow = Color::hex(0xF2B705);

inline std::string tmpPath(const std::string& file) {
    const char* dir = std::getenv("SITEWORK_TEST_TMP");
    std::string d = dir ? dir : "/tmp";
    std::filesystem::create_directories(d);
    return d + "/" + file;
}

inline bool near(Color a, Color b, float tol = 0.03f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

inline Color over(Color src, Color dst) {
    return {src.r * src.a + dst.r * (1 - src.a), src.g * src.a + dst.g * (1 - src.a),
            src.b * src.a + dst.b * (1 - src.a), 1};
}

// Pixels of [x0, x1) x [y0, y1) (image rows, y down) that satisfy pred.
template <class Pred>
int countPixels(const Texture2D& t, int x0, int y0, int x1, int y1, Pred pred) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(t.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(t.width(), x1); ++x)
            n += pred(t.getPixel(x, y));
    return n;
}

inline bool bright(Color c) {
    return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
}

struct ObjectiveCanvas {
    Text* text = nullptr;

    // Builds the canvas at 1280 x 720 and runs one frame.
    explicit ObjectiveCanvas(UiTestScene& ui) {
        Canvas& canvas = ui.canvas();
        Image& panel = ui.image(canvas.gameObject(), "panel", {640, 420}, {800, 200});
        panel.sprite = SpriteFactory::roundedPanel(24);
        panel.type = Image::Type::Sliced;
        panel.color = kSlate;
        GameObject& textObj = ui.scene->createObject("Text", &panel.gameObject());
        RectTransform::of(textObj).stretchToParent();
        text = &textObj.addComponent<Text>();
        text->text = "将自卸车停放在施工现场.";
        text->fontSize = 36;
        text->alignment = TextAnchor::MiddleCenter;

        Image& buttonImg = ui.image(canvas.gameObject(), "Button", {640, 220}, {240, 80});
        buttonImg.sprite = SpriteFactory::roundedPanel(24);
        buttonImg.type = Image::Type::Sliced;
        buttonImg.color = kYellow;
        buttonImg.gameObject().addComponent<Button>();
        GameObject& label = ui.scene->createObject("Text", &buttonImg.gameObject());
        RectTransform::of(label).stretchToParent();
        Text& ok = label.addComponent<Text>();
        ok.text = "确定";
        ok.fontSize = 32;
        ok.color = Color::hex(0x2B2F33);
        ok.alignment = TextAnchor::MiddleCenter;
        ui.frame();
    }

    // The picture (1280 x 720 over kBackdrop) shows the panel, every character of the text,
    // and the button with its caption.
    void expectShown(const Texture2D& img) const {
        // Panel (image rows y down): x 240..1040, y 200..400; slate over the backdrop, its
        // rounded corner pixel backdrop.
        EXPECT_TRUE(near(img.getPixel(260, 215), over(kSlate, kBackdrop)));
        EXPECT_TRUE(near(img.getPixel(240, 200), kBackdrop));
        EXPECT_TRUE(near(img.getPixel(200, 300), kBackdrop));
        // Every character leaves white pixels inside its own glyph box.
        Vector3 k[4];
        text->rectTransform().getWorldCorners(k);
        int left = static_cast<int>(k[1].x), top = img.height() - static_cast<int>(k[1].y);
        TextLayout layout = text->currentLayout();
        ASSERT_EQ(layout.glyphs.size(), 12u);
        for (const LaidOutGlyph& g : layout.glyphs) {
            int n = countPixels(img, left + static_cast<int>(g.x0), top + static_cast<int>(g.y0),
                                left + static_cast<int>(g.x1) + 1, top + static_cast<int>(g.y1) + 1,
                                bright);
            EXPECT_GT(n, g.codepoint == '.' ? 3 : 40) << std::hex << g.codepoint;
        }
        // No white above, below or beside the text's line inside the panel.
        EXPECT_EQ(countPixels(img, 250, 205, 1030, 265, bright), 0);
        EXPECT_EQ(countPixels(img, 250, 335, 1030, 395, bright), 0);
        EXPECT_EQ(countPixels(img, 250, 205, 420, 395, bright), 0);
        // The panel is one even colour away from its rounded corners and the text (no seams
        // between its slices).
        auto uneven = [](Color c) { return !near(c, over(kSlate, kBackdrop), 0.015f); };
        EXPECT_EQ(countPixels(img, 264, 206, 1016, 265, uneven), 0);  // above the text
        EXPECT_EQ(countPixels(img, 264, 335, 1016, 394, uneven), 0);  // below it
        EXPECT_EQ(countPixels(img, 246, 224, 420, 376, uneven), 0);   // left of it
        EXPECT_EQ(countPixels(img, 860, 224, 1034, 376, uneven), 0);  // right of it
        // The button: yellow body with dark text in the middle.
        EXPECT_TRUE(near(img.getPixel(540, 500), kYellow));
        int dark = countPixels(img, 590, 470, 690, 530, [](Color c) { return c.r < 0.3f; });
        EXPECT_GT(dark, 100);
    }
};

}  // namespace sw::test
