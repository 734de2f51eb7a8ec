// A driver without the GL version the renderer needs: the window's error names what the driver
// offers and what the game needs. Mesa is told to offer only GL 3.0 / GLES 2.0, in a child
// process (the driver reads the override when it loads).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/Window.h"

using namespace sw;

namespace {

void openWindowAndReport(bool gles) {
    setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
    WindowOptions o;
    o.offscreen = true;
    o.gles = gles;
    Window w(o);
    std::fprintf(stderr, "ok=%d tooOld=%d %s\n", w.ok() ? 1 : 0, w.glTooOld() ? 1 : 0,
                 w.error().c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace

TEST(WindowGlDeathTest, AnOldDriverIsNamedBesideWhatTheGameNeeds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openWindowAndReport(false), ::testing::ExitedWithCode(0),
                "ok=0 tooOld=1 the graphics driver offers OpenGL 3\\.0 .*needs OpenGL 3\\.3 core");
    EXPECT_EXIT(openWindowAndReport(true), ::testing::ExitedWithCode(0),
                "ok=0 tooOld=1 the graphics driver offers OpenGL ES 2\\.0 .*needs OpenGL ES 3\\.0");
}
