#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ObjectiveCanvas.h"
#include "UiRaster.h"
#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUI.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace sw;

namespace {

using test::countPixels;
const Color kBackdrop = test::kBackdrop;
using test::near;
using test::over;

std::string tmpPath(const std::string& file) {
    return test::tmpPath(file);
}

Texture2D render(int w = 1280, int h = 720) {
    UiDrawList list;
    UiSystem::buildDrawList(list);
    Texture2D target(w, h, "target");
    target.fill(kBackdrop);
    test::rasterise(list, target);
    return target;
}

}  // namespace

// The test canvas drawn on the CPU; the picture is written to
// $SITEWORK_TEST_TMP/ui_canvas.png.
TEST(UiDrawing, PanelTextAndButtonShowInTheDrawList) {
    test::UiTestScene ui;
    test::ObjectiveCanvas canvas(ui);
    Texture2D img = render();
    ASSERT_TRUE(test::writePng(tmpPath("ui_canvas.png"), img));
    canvas.expectShown(img);
}

TEST(UiDrawing, FilledImagesCoverTheirFraction) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        // Expected coverage of four quadrants of the 200 x 200 image (image rows y down):
        // upper-left, upper-right, lower-left, lower-right.
        float ul, ur, ll, lr;
    };
    using M = Image::FillMethod;
    for (Case c :
         {Case{M::Horizontal, 0, 0.5f, 1, 0, 1, 0}, Case{M::Horizontal, 1, 0.25f, 0, 0.5f, 0, 0.5f},
          Case{M::Vertical, 0, 0.5f, 0, 0, 1, 1},
          Case{M::Radial360, 2, 0.25f, 0, 1, 0, 0},  // from the top, clockwise
          Case{M::Radial360, 0, 0.5f, 1, 0, 1, 0},   // from the bottom: left half
          Case{M::Radial360, 2, 0.125f, 0, 0.5f, 0, 0}}) {
        test::UiTestScene ui;
        Canvas& canvas = ui.canvas();
        Image& bar = ui.image(canvas.gameObject(), "bar", {300, 300}, {200, 200});
        bar.type = Image::Type::Filled;
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.setFillAmount(c.amount);
        bar.color = Color::red();
        ui.frame();
        Texture2D img = render();
        auto red = [](Color p) { return p.r > 0.9f && p.g < 0.1f; };
        // The image spans x 200..400 and y (down) 320..520.
        float q = 100 * 100;
        float got[4] = {countPixels(img, 200, 320, 300, 420, red) / q,
                        countPixels(img, 300, 320, 400, 420, red) / q,
                        countPixels(img, 200, 420, 300, 520, red) / q,
                        countPixels(img, 300, 420, 400, 520, red) / q};
        float want[4] = {c.ul, c.ur, c.ll, c.lr};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[i], 0.02f)
                << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                << c.amount << " quadrant " << i;
        EXPECT_EQ(countPixels(img, 0, 0, 1280, 720, red),
                  countPixels(img, 200, 320, 400, 520, red));
    }
}

namespace {
struct FrameTimeLabel : Component {
    void onGUI() override {
        GUIStyle style;
        style.fontSize = 43;
        style.textColor = Color(0, 0, 0.5f, 1);
        GUI::label({0, 0, 1280, 14}, "20.0 ms (50 fps)", style);
    }
};
}  // namespace

TEST(UiDrawing, GuiLabelsDrawOnTopOfCanvasesForOneFrame) {
    test::UiTestScene ui;
    Canvas& canvas = ui.canvas();
    Image& full = ui.image(canvas.gameObject(), "full", {640, 360}, {1280, 720});
    full.color = Color::white();
    FrameTimeLabel& label = ui.scene->createObject("fps").addComponent<FrameTimeLabel>();
    ui.frame();
    Texture2D img = render();
    // Dark blue glyph pixels over the white image, in the upper-left corner (the text is
    // taller than its 14-pixel rectangle and overflows it).
    auto blue = [](Color c) { return c.b > 0.3f && c.r < 0.2f; };
    EXPECT_GT(countPixels(img, 0, 0, 400, 60, blue), 200);
    EXPECT_EQ(countPixels(img, 0, 100, 1280, 720, blue), 0);
    // Without a call in the next frame, the label is gone.
    label.setEnabled(false);
    ui.frame();
    Texture2D next = render();
    EXPECT_EQ(countPixels(next, 0, 0, 400, 60, blue), 0);
}
