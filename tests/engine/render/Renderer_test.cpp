// Renders a small scene through the real GL renderer (SDL's offscreen driver, no display) in a
// desktop GL 3.3 core and a GL ES 3.0 context and checks the pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/terrain/Terrain.h"

using namespace sw;

namespace {

constexpr int kW = 160, kH = 120;
const Color kBoxColor = Color::hex(0xF2B705);
const Color kMinimapClear = Color(1.0f, 0.0f, 1.0f);

struct Image {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Pixel at a screen point (origin bottom-left, as the cameras report them).
    Color atScreen(Vector3 p) const {
        return at(static_cast<int>(p.x), h - 1 - static_cast<int>(p.y));
    }
    Color at(int x, int y) const {
        const uint8_t* d = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {d[0] / 255.0f, d[1] / 255.0f, d[2] / 255.0f, 1.0f};
    }
};

struct Shots {
    Image first;           // the scene as built
    Image afterEdit;       // after lowering and repainting a terrain region
    Image nothing;         // then a frame of a scene with nothing to draw
    Vector3 boxScreen;     // screen point of the box's top face centre
    Vector3 holeScreen;    // screen point of the edited region's centre
    Vector3 shadowScreen;  // screen point of ground in the box's shadow (beside it, sunwards away)
    std::string context;
    int variants = 0;  // surface shader variants held after the first picture
};

float diff(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

std::string tmpDir() {
    const char* d = std::getenv("SITEWORK_TEST_TMP");
    std::string dir = d ? d : "/tmp";
    std::filesystem::create_directories(dir);
    return dir;
}

// The scene at a quality level; with `startAt`, the renderer draws a frame at that level first.
Shots renderScene(bool gles, QualityLevel quality = QualityLevel::High,
                  std::optional<QualityLevel> startAt = std::nullopt) {
    Shots shots;
    WindowOptions opts;
    opts.width = kW;
    opts.height = kH;
    opts.gles = gles;
    opts.offscreen = true;
    opts.vsync = false;
    Window window(opts);
    // No context means no rendering at all: that must fail, never pass silently.
    EXPECT_TRUE(window.ok()) << window.error();
    if (!window.ok())
        return shots;
    shots.context = window.contextDescription();
    Renderer renderer(window);
    EXPECT_TRUE(renderer.ok());
    if (!renderer.ok())
        return shots;
    renderer.setQuality(startAt.value_or(quality));
    shots.context += std::string(" at ") + RenderQuality::name(quality);

    auto data = std::make_shared<TerrainData>();
    data->setHeightmapResolution(65);
    data->setSize({64.0f, 20.0f, 64.0f});
    data->setAlphamapResolution(64);
    data->setAlphamapLayers(4);
    std::vector<float> flat(65 * 65, 0.25f);
    data->setHeightsFlat(0, 0, 65, 65, flat);

    Engine engine;
    Camera* cam = nullptr;
    RenderTexturePtr minimap = std::make_shared<RenderTexture>(32, 32, "minimap");
    engine.scenes().registerScene(0, "RenderTest", [&](Scene& s) {
        GameObject& t = s.createObject("terrain");
        t.addComponent<Terrain>(data);
        t.addComponent<TerrainRenderer>();

        GameObject& box = s.createObject("box");
        box.transform().setPosition({30.0f, 7.0f, 34.0f});
        box.addComponent<MeshRenderer>(MeshFactory::box({4, 4, 4}),
                                       std::make_shared<Material>(kBoxColor));

        GameObject& sun = s.createObject("sun");
        sun.transform().setEulerAngles({50.0f, 45.0f, 0.0f});
        sun.addComponent<Light>(LightType::Directional);

        GameObject& c = s.createObject("camera");
        c.setTag("MainCamera");
        c.transform().setPosition({32.0f, 22.0f, 4.0f});
        c.transform().lookAt(Vector3{32.0f, 5.0f, 34.0f});
        cam = &c.addComponent<Camera>();

        // A render-texture camera looking level at the box from the side: the box fills the
        // lower half of its picture, the clear colour the upper half.
        GameObject& m = s.createObject("minimapCamera");
        m.transform().setPosition({30.0f, 9.0f, 20.0f});
        Camera& mc = m.addComponent<Camera>();
        mc.orthographic = true;
        mc.orthographicSize = 4.0f;
        mc.clearFlags = CameraClear::SolidColor;
        mc.backgroundColor = kMinimapClear;
        mc.targetTexture = minimap;
    });
    engine.scenes().loadSceneNow(0);
    Scene& scene = *engine.scenes().activeScene();

    // The minimap's picture drawn by the UI in the top-left corner, 40 x 40 pixels.
    UiDrawList ui;
    const float xy[8] = {0, 0, 40, 0, 40, 40, 0, 40};
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    ui.addQuad(minimap->texture().get(), xy, uv, Color::white().packed());
    // A half-transparent red panel in the top-right corner, clipped to its right half.
    const float panel[8] = {120, 0, 160, 0, 160, 40, 120, 40};
    ui.addQuad(nullptr, panel, uv, Color(1.0f, 0.0f, 0.0f, 0.5f).packed(), 140, 0, 20, 40);
    // Coverage-only texels (as the glyph atlas stores them) at half alpha, tinted green, over
    // the sky: white times the tint, blended by the coverage.
    auto coverage = std::make_shared<Texture2D>(4, 4, "coverage", Texture2D::Format::Alpha8);
    coverage->fill(Color(1.0f, 1.0f, 1.0f, 0.5f));
    const float mark[8] = {100, 0, 118, 0, 118, 20, 100, 20};
    ui.addQuad(coverage.get(), mark, uv, Color(0.0f, 1.0f, 0.0f, 1.0f).packed());

    if (startAt) {
        renderer.renderFrame(scene, ui);
        renderer.setQuality(quality);
    }
    renderer.renderFrame(scene, ui);
    EXPECT_GT(renderer.stats().drawCalls, 3);
    EXPECT_TRUE(renderer.readPixels(shots.first.rgba, shots.first.w, shots.first.h));
    shots.variants = renderer.surfaceVariants();
    shots.boxScreen = cam->worldToScreenPoint({30.0f, 9.0f, 34.0f});
    shots.holeScreen = cam->worldToScreenPoint({40.0f, 5.0f, 30.0f});
    shots.shadowScreen = cam->worldToScreenPoint({33.5f, 5.0f, 35.5f});
    const std::string tag = (gles ? "_gles_" : "_gl_") + std::string(RenderQuality::name(quality));
    renderer.saveScreenshot(tmpDir() + "/render" + tag + ".png");

    // Dig a pit around x 40, z 30 (columns 36..44, rows 26..34) and paint it as dug earth.
    std::vector<float> pit(9 * 9, 0.12f);
    data->setHeightsFlat(36, 26, 9, 9, pit);
    std::vector<float> earth;
    for (int i = 0; i < 9 * 9; ++i)
        earth.insert(earth.end(), {0.0f, 1.0f, 0.0f, 0.0f});
    data->setAlphamapsFlat(36, 26, 9, 9, earth);
    renderer.renderFrame(scene, ui);
    EXPECT_TRUE(renderer.readPixels(shots.afterEdit.rgba, shots.afterEdit.w, shots.afterEdit.h));
    // Only the touched chunks travel again (65 samples: 2 x 2 chunks, the pit spans all four).
    EXPECT_LE(renderer.stats().meshUploads, 4);
    renderer.saveScreenshot(tmpDir() + "/render" + tag + "_dug.png");

    // A scene without cameras or renderers, and no UI: the window shows its clear colour, not
    // what the frame before left in it.
    engine.scenes().registerScene(1, "Nothing", [](Scene&) {});
    engine.scenes().loadSceneNow(1);
    renderer.renderFrame(*engine.scenes().activeScene(), UiDrawList{});
    EXPECT_TRUE(renderer.readPixels(shots.nothing.rgba, shots.nothing.w, shots.nothing.h));
    engine.scenes().shutdown();
    return shots;
}

void checkShots(const Shots& s) {
    ASSERT_EQ(s.first.w, kW);
    ASSERT_EQ(s.first.h, kH);
    SCOPED_TRACE(s.context);
    ASSERT_EQ(s.nothing.rgba.size(), s.first.rgba.size());
    const Color clear(0.19f, 0.25f, 0.35f);
    for (int y = 0; y < kH; y += 7)
        for (int x = 0; x < kW; x += 7)
            ASSERT_LT(diff(s.nothing.at(x, y), clear), 0.02f) << "empty frame at " << x << "," << y;
    // Not a blank clear: the image has many distinct colours (sky gradient, lit ground, box).
    int distinct = 0;
    Color prev = s.first.at(0, 0);
    for (int y = 0; y < kH; y += 4)
        for (int x = 0; x < kW; x += 4) {
            Color c = s.first.at(x, y);
            if (diff(c, prev) > 0.05f)
                ++distinct;
            prev = c;
        }
    EXPECT_GT(distinct, 50);

    // The sky is pale blue at the top (between the minimap inset and the panel).
    Color sky = s.first.at(kW / 2, 2);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 0.6f);

    // The box's sunlit top shows machine yellow: red and green high, blue low.
    Color box = s.first.atScreen(s.boxScreen);
    EXPECT_GT(box.r, 0.6f) << box.r << " " << box.g << " " << box.b;
    EXPECT_GT(box.g, 0.4f);
    EXPECT_LT(box.b, box.r * 0.4f);
    EXPECT_LT(std::fabs(box.g / box.r - kBoxColor.g / kBoxColor.r), 0.15f);

    // The ground elsewhere is green (grass), and the pit turned from it after the edit.
    Color before = s.first.atScreen(s.holeScreen);
    Color after = s.afterEdit.atScreen(s.holeScreen);
    EXPECT_GT(before.g, before.b);
    EXPECT_GT(diff(before, after), 0.15f);
    // Away from the pit nothing changed.
    Color far = s.first.at(20, kH - 10), farAfter = s.afterEdit.at(20, kH - 10);
    EXPECT_LT(diff(far, farAfter), 0.02f);

    // The UI panel blends over the sky inside its clip rectangle only.
    Color clipped = s.first.at(130, 20), shown = s.first.at(150, 20);
    EXPECT_GT(clipped.b, clipped.r) << "outside the clip: sky";
    // Half red over the sky (which is level across the top rows).
    EXPECT_NEAR(shown.r, 0.5f + 0.5f * clipped.r, 0.06f);
    EXPECT_NEAR(shown.g, 0.5f * clipped.g, 0.06f);
    EXPECT_NEAR(shown.b, 0.5f * clipped.b, 0.06f);

    // The coverage texture: half the green tint over the sky beside it.
    Color skyBeside = s.first.at(90, 10), tinted = s.first.at(109, 10);
    EXPECT_NEAR(tinted.r, 0.5f * skyBeside.r, 0.06f);
    EXPECT_NEAR(tinted.g, 0.5f + 0.5f * skyBeside.g, 0.06f);
    EXPECT_NEAR(tinted.b, 0.5f * skyBeside.b, 0.06f);

    // The minimap inset: its upper part is the clear colour, its lower part the box (the
    // render texture is not upside down).
    Color insetTop = s.first.at(20, 4), insetBottom = s.first.at(20, 34);
    EXPECT_LT(diff(insetTop, kMinimapClear), 0.1f);
    EXPECT_GT(diff(insetBottom, kMinimapClear), 0.5f);
    EXPECT_GT(insetBottom.r, insetBottom.b);
}

}  // namespace

TEST(Renderer, DrawsTheSceneInDesktopAndEsContextsAlike) {
    Shots gl = renderScene(false);
    ASSERT_FALSE(gl.first.rgba.empty()) << "desktop GL context could not render";
    checkShots(gl);
    Shots es = renderScene(true);
    ASSERT_FALSE(es.first.rgba.empty()) << "GL ES context could not render";
    checkShots(es);

    // Both contexts produce the same picture within rounding.
    ASSERT_EQ(gl.first.rgba.size(), es.first.rgba.size());
    for (const auto* pair : {&gl.first, &gl.afterEdit}) {
        const Image& a = *pair;
        const Image& b = pair == &gl.first ? es.first : es.afterEdit;
        long total = 0;
        int off = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) {
            if (i % 4 == 3)
                continue;
            int d = std::abs(a.rgba[i] - b.rgba[i]);
            total += d;
            if (d > 12)
                ++off;
        }
        double mean = static_cast<double>(total) / (a.rgba.size() * 3 / 4);
        EXPECT_LT(mean, 1.5);
        EXPECT_LT(off, kW * kH / 100);
    }
}

// The cheaper levels draw the same picture: the 3D at a fraction of the window scaled up under
// the full-size UI, the ground from its baked blend (re-baked where the edit repainted it),
// one shadow tap or none. Every check of the full picture holds at each level, and the
// pictures stay close to the full one.
TEST(Renderer, CheaperQualityLevelsKeepThePicture) {
    Shots high = renderScene(false, QualityLevel::High);
    ASSERT_FALSE(high.first.rgba.empty());
    for (QualityLevel level : {QualityLevel::Medium, QualityLevel::Low}) {
        Shots shots = renderScene(false, level);
        ASSERT_FALSE(shots.first.rgba.empty());
        checkShots(shots);
        ASSERT_EQ(shots.first.rgba.size(), high.first.rgba.size());
        long total = 0;
        for (size_t i = 0; i < high.first.rgba.size(); ++i)
            if (i % 4 != 3)
                total += std::abs(high.first.rgba[i] - shots.first.rgba[i]);
        double mean = static_cast<double>(total) / (high.first.rgba.size() * 3 / 4);
        EXPECT_LT(mean, 12.0) << RenderQuality::name(level);
    }
}

// A level holds the shader variants it draws with: those of the level before are freed and
// compiled again when needed, so a switch either way draws what a fresh start at the level does.
TEST(Renderer, SwitchingLevelsKeepsOnlyTheLevelsShadersAndThePicture) {
    Shots high = renderScene(false, QualityLevel::High);
    Shots low = renderScene(false, QualityLevel::Low);
    ASSERT_FALSE(high.first.rgba.empty());
    ASSERT_FALSE(low.first.rgba.empty());
    EXPECT_LT(low.variants, high.variants);
    struct Case {
        QualityLevel from, to;
        const Shots& fresh;
    } cases[] = {{QualityLevel::High, QualityLevel::Low, low},
                 {QualityLevel::Low, QualityLevel::High, high}};
    for (const Case& c : cases) {
        Shots switched = renderScene(false, c.to, c.from);
        SCOPED_TRACE(switched.context);
        checkShots(switched);
        EXPECT_EQ(switched.variants, c.fresh.variants);
        ASSERT_EQ(switched.first.rgba.size(), c.fresh.first.rgba.size());
        long total = 0;
        for (size_t i = 0; i < switched.first.rgba.size(); ++i)
            total += std::abs(switched.first.rgba[i] - c.fresh.first.rgba[i]);
        EXPECT_LT(static_cast<double>(total) / switched.first.rgba.size(), 0.5);
    }
    // Low draws no shadows; high does, also after starting low (the shadow map made then).
    Shots up = renderScene(false, QualityLevel::High, QualityLevel::Low);
    auto brightness = [](Color c) { return c.r + c.g + c.b; };
    const float unshadowed = brightness(low.first.atScreen(low.shadowScreen));
    EXPECT_LT(brightness(high.first.atScreen(high.shadowScreen)), unshadowed * 0.8f);
    EXPECT_LT(brightness(up.first.atScreen(up.shadowScreen)), unshadowed * 0.8f);
}

TEST(QualityGovernor, StepsDownOnSlowFramesOnlyAndNeverBackUp) {
    struct Case {
        const char* what;
        std::vector<float> frames;  // milliseconds, after the settling frames
        QualityLevel expected;
    };
    auto repeat = [](float ms, int n) { return std::vector<float>(static_cast<size_t>(n), ms); };
    auto join = [](std::vector<float> a, const std::vector<float>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const int w = QualityGovernor::kWindow, settle = QualityGovernor::kSettleFrames;
    const Case cases[] = {
        {"fast frames keep the level", repeat(8.0f, 3 * w), QualityLevel::High},
        {"a few slow frames in a window are not enough",
         join(repeat(30.0f, w / 3), repeat(8.0f, w)), QualityLevel::High},
        {"a slow window steps down one level", repeat(30.0f, w), QualityLevel::Medium},
        {"frames right after a change are not judged",
         join(repeat(30.0f, w), repeat(30.0f, settle + w - 1)), QualityLevel::Medium},
        {"still slow after settling: the next level down",
         join(repeat(30.0f, w), repeat(30.0f, settle + w)), QualityLevel::Low},
        {"low is the floor", repeat(30.0f, 10 * w), QualityLevel::Low},
        {"fast again does not step back up", join(repeat(30.0f, w), repeat(2.0f, 5 * w)),
         QualityLevel::Medium},
    };
    for (const Case& c : cases) {
        QualityGovernor g(16.0f);
        for (int i = 0; i < settle; ++i)
            g.addFrame(100.0f);  // the first frames after a start say nothing
        for (float ms : c.frames)
            g.addFrame(ms);
        EXPECT_EQ(g.level(), c.expected) << c.what;
    }
}

TEST(RenderQuality, NamesParseBackAndLevelsGetCheaper) {
    for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
        EXPECT_EQ(RenderQuality::parse(RenderQuality::name(l)), l);
    EXPECT_EQ(RenderQuality::parse("auto"), std::nullopt);
    EXPECT_EQ(RenderQuality::parse("HIGH"), std::nullopt);
    RenderQuality low = RenderQuality::of(QualityLevel::Low),
                  medium = RenderQuality::of(QualityLevel::Medium),
                  high = RenderQuality::of(QualityLevel::High);
    EXPECT_LT(low.renderScale, medium.renderScale);
    EXPECT_LT(medium.renderScale, high.renderScale);
    EXPECT_TRUE(high.shadows && high.softShadows && high.detailedTerrain);
    EXPECT_FALSE(low.shadows);
}
