// A render-texture camera redrawn every n frames keeps its picture in between; screen cameras
// draw every frame whatever they ask.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

using namespace sw;

TEST(CameraRedraw, RenderTextureCamerasSkipFramesBetweenRedraws) {
    struct Case {
        int interval;
        bool toTexture;
        uint64_t firstFrame;
        const char* pattern;  // frames firstFrame, firstFrame+1, ...: x drawn, . kept
        int scale = 1;        // the quality level's stretch of the interval
    };
    for (Case c :
         {Case{1, true, 1, "xxxxxx"}, Case{2, true, 1, "x.x.x."}, Case{3, true, 7, "x..x..x"},
          Case{0, true, 1, "xxxx"}, Case{4, false, 1, "xxxx"},
          // A cheaper level stretches a skipping camera's interval, never an every-frame one's.
          Case{2, true, 1, "x...x...x", 2}, Case{1, true, 1, "xxxx", 2},
          Case{2, false, 1, "xxxx", 2}, Case{2, true, 1, "x.x.", 0}}) {
        Engine engine;
        Camera* cam = nullptr;
        engine.scenes().registerScene(
            0, "Cameras", [&](Scene& s) { cam = &s.createObject("Map").addComponent<Camera>(); });
        engine.scenes().loadSceneNow(0);
        cam->redrawInterval = c.interval;
        if (c.toTexture)
            cam->targetTexture = std::make_shared<RenderTexture>(8, 8);
        std::string seen;
        for (size_t i = 0; c.pattern[i]; ++i)
            seen += cam->dueForRedraw(c.firstFrame + i, c.scale) ? 'x' : '.';
        EXPECT_EQ(seen, c.pattern) << "interval " << c.interval << " scale " << c.scale;
    }
}
