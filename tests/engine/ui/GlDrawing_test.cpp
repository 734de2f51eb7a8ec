// The test canvas drawn by the real GL renderer (SDL's offscreen driver, no display), in a
// desktop GL 3.3 core and a GL ES 3.0 context, read back and checked by pixels. The pictures
// are written to $SITEWORK_TEST_TMP/ui_canvas_gl.png and ui_canvas_gles.png.

#include <gtest/gtest.h>

#include "ObjectiveCanvas.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

using namespace sw;

namespace {

// A full-screen backdrop quad first, so both pictures share the CPU test's background.
void addBackdrop(UiDrawList& list, int w, int h) {
    const float xy[8] = {0,
                         0,
                         static_cast<float>(w),
                         0,
                         static_cast<float>(w),
                         static_cast<float>(h),
                         0,
                         static_cast<float>(h)};
    const float uv[8] = {};
    list.addQuad(nullptr, xy, uv, test::kBackdrop.packed());
}

class GlDrawing : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(GlDrawing, RendererShowsThePanelTextAndButton) {
    const bool gles = GetParam();
    WindowOptions opts;
    opts.width = 1280;
    opts.height = 720;
    opts.gles = gles;
    opts.offscreen = true;
    opts.vsync = false;
    Window window(opts);
    // No context means no picture: that must fail, never pass silently.
    ASSERT_TRUE(window.ok()) << window.error();
    Renderer renderer(window);
    ASSERT_TRUE(renderer.ok());
    ASSERT_EQ(renderer.width(), 1280);
    ASSERT_EQ(renderer.height(), 720);
    // The screen the UI lays out on is the window's drawable.
    Screen::setSize(640, 480);
    Input::setWindow(window.sdlWindow());
    EXPECT_EQ(Screen::width(), renderer.width());
    EXPECT_EQ(Screen::height(), renderer.height());
    Input::setWindow(nullptr);

    test::UiTestScene ui(renderer.width(), renderer.height());
    test::ObjectiveCanvas canvas(ui);
    UiDrawList list;
    addBackdrop(list, renderer.width(), renderer.height());
    UiSystem::buildDrawList(list);
    renderer.beginFrame();
    renderer.drawUi(list);
    renderer.endFrame();

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.readPixels(rgba, w, h));
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    Texture2D img(w, h, "frame");
    img.pixels() = rgba;
    Screenshot::writePng(test::tmpPath(gles ? "ui_canvas_gles.png" : "ui_canvas_gl.png"), rgba, w,
                         h);
    canvas.expectShown(img);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlDrawing, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES" : "GL"; });
