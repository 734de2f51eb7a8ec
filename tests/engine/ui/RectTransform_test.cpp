#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace sw;

namespace {

void expectNear(Vector3 a, Vector2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

}  // namespace

// Canvas scale: width and height matched on a log scale between them.
TEST(CanvasScale, FollowsTheReferenceResolutionByMatch) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    for (Case c :
         {Case{1280, 720, 0.5f, 1.0f}, Case{1920, 1080, 0.0f, 1.5f}, Case{1920, 1080, 1.0f, 1.5f},
          Case{1280, 1024, 0.0f, 1.0f}, Case{1280, 1024, 1.0f, 1024.0f / 720.0f},
          Case{2560, 1080, 0.5f, 1.7320508f}}) {  // sqrt(2 * 1.5)
        test::UiTestScene ui(c.w, c.h);
        Canvas& canvas = ui.canvas("c", c.match);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " " << c.match;
        EXPECT_NEAR(canvas.size().x * c.scale, static_cast<float>(c.w), 1e-2f);
    }
}

// An element at the bottom-right corner (pivot (1, 0), offset (-139.4, 7)) and a stretched
// child with margins, at two resolutions: positions and sizes scale with the canvas.
TEST(RectTransformLayout, AnchorsAndPivotPlaceElementsAtTwoResolutions) {
    struct Case {
        int w, h;
        float s;  // canvas scale factor
    };
    for (Case c : {Case{1280, 720, 1.0f}, Case{1920, 1080, 1.5f}}) {
        test::UiTestScene ui(c.w, c.h);
        Canvas& canvas = ui.canvas();
        RectTransform& brake =
            ui.element(canvas.gameObject(), "brake", {1, 0}, {1, 0}, {-139.4f, 7}, {200, 100});
        ui.frame();
        float W = static_cast<float>(c.w);
        Vector3 k[4];
        brake.getWorldCorners(k);
        std::string at = std::to_string(c.w);
        expectNear(k[0], {W - (139.4f + 200) * c.s, 7 * c.s}, "bottom-left " + at);
        expectNear(k[1], {W - (139.4f + 200) * c.s, 107 * c.s}, "top-left " + at);
        expectNear(k[2], {W - 139.4f * c.s, 107 * c.s}, "top-right " + at);
        expectNear(k[3], {W - 139.4f * c.s, 7 * c.s}, "bottom-right " + at);
        EXPECT_EQ(brake.rect(), (Rect{-200, 0, 200, 100}));

        // Stretched inside the brake with 10 units of margin on every side.
        RectTransform& inner =
            ui.element(brake.gameObject(), "inner", {0, 0}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
        inner.anchorMax = {1, 1};
        inner.getWorldCorners(k);
        expectNear(k[0], {W - (139.4f + 190) * c.s, 17 * c.s}, "inner bottom-left " + at);
        expectNear(k[2], {W - 149.4f * c.s, 97 * c.s}, "inner top-right " + at);
    }
}

TEST(RectTransformLayout, RotationAndScaleOfTheTransformApplyAboutThePivot) {
    test::UiTestScene ui;
    Canvas& canvas = ui.canvas();
    RectTransform& panel =
        ui.element(canvas.gameObject(), "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    RectTransform& child =
        ui.element(panel.gameObject(), "child", {1, 1}, {1, 1}, {0, 0}, {20, 20});
    Vector3 k[4];
    // Half scale: the child's top-right corner moves from the panel's corner halfway in.
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    child.getWorldCorners(k);
    expectNear(k[2], {640 + 50, 360 + 25}, "scaled child top-right");
    // A quarter turn anticlockwise: the panel's bottom-left corner goes to the bottom-right.
    panel.transform().setLocalScale({1, 1, 1});
    panel.transform().setLocalEulerAngles({0, 0, 90});
    panel.getWorldCorners(k);
    expectNear(k[0], {640 + 50, 360 - 100}, "rotated bottom-left");
    expectNear(k[2], {640 - 50, 360 + 100}, "rotated top-right");
    // A pivot off the centre: the rect turns about it, so its centre moves.
    panel.pivot = {0, 0};
    Vector2 c = panel.screenCenter();
    EXPECT_NEAR(c.x, 640 - 50, 1e-3f);
    EXPECT_NEAR(c.y, 360 + 100, 1e-3f);
}

TEST(RectTransformLayout, ScreenAndLocalPointsRoundTripAndContainmentFollowsRotation) {
    test::UiTestScene ui(1920, 1080);
    Canvas& canvas = ui.canvas();
    RectTransform& wheel =
        ui.element(canvas.gameObject(), "wheel", {0, 0}, {0.5f, 0.5f}, {200, 200}, {200, 40});
    wheel.transform().setLocalEulerAngles({0, 0, 30});
    for (Vector2 local : {Vector2{0, 0}, Vector2{90, 15}, Vector2{-40, -19}}) {
        Vector2 screen = wheel.localPointToScreenPoint(local);
        Vector2 back;
        ASSERT_TRUE(wheel.screenPointToLocalPoint(screen, back));
        EXPECT_NEAR(back.x, local.x, 1e-3f);
        EXPECT_NEAR(back.y, local.y, 1e-3f);
    }
    // Centre at (300, 300) px. A point 80 units along the rotated x axis is inside; the same
    // distance along the screen's x axis is outside the 40-unit-high bar.
    float s = 1.5f;
    Vector2 centre{200 * s, 200 * s};
    Vector2 along{centre.x + 80 * s * 0.8660254f, centre.y + 80 * s * 0.5f};
    EXPECT_TRUE(wheel.containsScreenPoint(along));
    EXPECT_FALSE(wheel.containsScreenPoint({centre.x + 80 * s, centre.y}));
    // Scaled to nothing, there is no local point.
    wheel.transform().setLocalScale({0, 0, 1});
    Vector2 unused;
    EXPECT_FALSE(wheel.screenPointToLocalPoint(centre, unused));
}
