// Frame time of the GL renderer on a site-sized scene: a 513 x 513 terrain (256 m square) with
// hills, a pit and painted roads, two vehicles built from boxes and cylinders, a few hundred
// props, the sun with shadows, exhaust smoke and light beams, at 1280 x 720 in an offscreen
// context. Set SITEWORK_BENCH_PNG=path to also write the benchmarked frame as a PNG.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/TextureFactory.h"
#include "engine/render/Window.h"
#include "engine/terrain/Terrain.h"

using namespace sw;

namespace {

// Rows run along z and columns along x, and 513 samples over 256 m leave 512 gaps of 0.5 m.
// Heights are fractions of the 40 m size, so a stored 0.25 is ground at 10 m. Both maps are filled
// in plain arrays first and written in one call each.
std::shared_ptr<TerrainData> makeSite() {
    auto data = std::make_shared<TerrainData>();
    data->setHeightmapResolution(513);
    data->setSize({256.0f, 40.0f, 256.0f});
    data->setAlphamapResolution(512);
    data->setAlphamapLayers(4);
    std::vector<float> h(513 * 513);
    for (int r = 0; r < 513; ++r)
        for (int c = 0; c < 513; ++c) {
            float x = c * 0.5f, z = r * 0.5f;
            // Flat compound in the middle, rolling ground outside it.
            float dx = std::max(0.0f, std::fabs(x - 128.0f) - 70.0f);
            float dz = std::max(0.0f, std::fabs(z - 128.0f) - 70.0f);
            // Grows from 0 at the compound's edge, 70 m from the centre on either axis, to 1 at 30
            // m beyond it. At x = 213, z = 128 the overshoot is 15 m, giving 0.5.
            float outside = std::min(1.0f, std::sqrt(dx * dx + dz * dz) / 30.0f);
            float hills = TextureFactory::noise(x, z, 256, 4, 9) - 0.5f;
            // Is 1 at the pit's centre and 0 from 14 m outwards. Squaring it below rounds the rim:
            // the centre drops 0.05 of 40 m, or 2 m, but a point 7 m out only 0.5 m.
            float pit = std::max(0.0f, 1.0f - std::hypot(x - 90.0f, z - 160.0f) / 14.0f);
            // Hills and the extra lift are both scaled by outside, so the rolling ground meets the
            // flat compound without a step.
            h[static_cast<size_t>(r) * 513 + c] =
                0.25f + outside * hills * 0.25f + outside * 0.05f - pit * pit * 0.05f;
        }
    data->setHeightsFlat(0, 0, 513, 513, h);
    // Starts at zero because the loop sets just one layer per cell; that single 1 makes the cell's
    // four weights add up to 1.
    std::vector<float> a(512 * 512 * 4, 0.0f);
    for (int r = 0; r < 512; ++r)
        for (int c = 0; c < 512; ++c) {
            // The 512 splat cells lie between the 513 height samples, so the extra 0.25 m tests
            // the middle of a cell instead of its corner.
            float x = c * 0.5f + 0.25f, z = r * 0.5f + 0.25f;
            float* w = &a[(static_cast<size_t>(r) * 512 + c) * 4];
            // Taking the larger of the two distances makes the ring road square rather than round.
            // It is 8 m wide, and its near side ends at z = 64, where the gate road joins it.
            float ring = std::max(std::fabs(x - 128.0f), std::fabs(z - 128.0f));
            bool road = ring > 56.0f && ring < 64.0f;
            bool gateRoad = std::fabs(x - 128.0f) < 4.0f && z < 64.0f;
            bool pad = std::fabs(x - 128.0f) < 22.0f && z > 100.0f && z < 140.0f;
            bool pit = std::hypot(x - 90.0f, z - 160.0f) < 14.0f;
            if (pit)
                w[1] = 1.0f;
            else if (road || gateRoad)
                w[2] = 1.0f;
            else if (pad)
                w[3] = 1.0f;
            else
                w[0] = 1.0f;
        }
    data->setAlphamapsFlat(0, 0, 512, 512, a);
    return data;
}

// One set of materials shared by pointer between the vehicles and the props. Changing one here
// changes every part that uses it.
struct Palette {
    MaterialPtr yellow = std::make_shared<Material>(Color::hex(0xF2B705));
    MaterialPtr trim = std::make_shared<Material>(Color::hex(0x2B2F33));
    MaterialPtr tyre = std::make_shared<Material>(Color::hex(0x151515));
    MaterialPtr orange = std::make_shared<Material>(Color::hex(0xF26B1D));
    MaterialPtr glass = std::make_shared<Material>(Color::hex(0x6F8FA8, 0.6f));
    MaterialPtr concrete = std::make_shared<Material>(Color::hex(0xB9B6AE));
    MaterialPtr steel = std::make_shared<Material>(Color::hex(0x7D8288));
    MaterialPtr water = std::make_shared<Material>(Color::white());
    Palette() {
        yellow->specular = 0.35f;
        glass->setTransparent(true);
        glass->specular = 0.8f;
        water->mainTexture = TextureFactory::water();
        water->mainTextureScale = {4, 4};
        water->setTransparent(true);
        water->specular = 0.6f;
    }
};

// The position is relative to the parent. Props pass a null parent and give world coordinates.
// Mesh and material arrive as shared pointers, so callers can reuse one mesh for many parts.
void part(Scene& s, GameObject* parent, MeshPtr mesh, MaterialPtr mat, Vector3 pos,
          Vector3 euler = {}) {
    GameObject& g = s.createObject("part", parent);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalEulerAngles(euler);
    g.addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
}

GameObject& dumpTruck(Scene& s, const Palette& p, Vector3 at) {
    GameObject& root = s.createObject("DumpTruck");
    root.transform().setPosition(at);
    part(s, &root, MeshFactory::box({2.5f, 0.4f, 8.0f}), p.trim, {0, 1.0f, 0});
    part(s, &root, MeshFactory::roundedBox({2.4f, 1.9f, 1.9f}, 0.15f), p.yellow, {0, 2.1f, 2.9f});
    // The cab's front face is at z = 2.9 + 0.95 = 3.85, and the pane reaches 3.885, so it stands
    // slightly proud and is not hidden inside the cab.
    part(s, &root, MeshFactory::box({2.3f, 0.8f, 0.05f}), p.glass, {0, 2.5f, 3.86f});
    part(s, &root, MeshFactory::box({2.5f, 1.4f, 5.4f}), p.yellow, {0, 2.0f, -1.2f});
    // The dark block is narrower and shorter than the yellow one but its top is at 2.85 against
    // 2.7, so it shows above the body inside a yellow rim.
    part(s, &root, MeshFactory::box({2.3f, 1.2f, 5.2f}), p.trim, {0, 2.25f, -1.2f});
    // Three axles of two wheels. The centre height equals the 0.55 radius, so the tyres touch the
    // root's y = 0, and the 90 degree roll lays each cylinder's axis across the truck.
    for (float z : {2.9f, -1.6f, -3.0f})
        for (float x : {-1.15f, 1.15f})
            part(s, &root, MeshFactory::cylinder(0.55f, 0.5f, 20), p.tyre, {x, 0.55f, z},
                 {0, 0, 90});
    GameObject& exhaust = s.createObject("exhaust", &root);
    exhaust.transform().setLocalPosition({1.0f, 3.2f, 2.0f});
    exhaust.transform().setLocalEulerAngles({-80, 0, 0});
    auto& smoke = exhaust.addComponent<ParticleSystem>();
    smoke.startSpeed = 1.5f;
    smoke.startSize = 0.5f;
    smoke.sizeOverLifetime = 4.0f;
    smoke.startLifetime = 2.5f;
    // With a life of 2.5 s, 20 particles a second level off at about 50 alive.
    smoke.emissionRate = 20.0f;
    smoke.startColor = Color(0.45f, 0.45f, 0.45f, 0.55f);
    return root;
}

GameObject& excavator(Scene& s, const Palette& p, Vector3 at) {
    GameObject& root = s.createObject("Excavator");
    root.transform().setPosition(at);
    root.transform().setEulerAngles({0, -30, 0});
    for (float x : {-1.2f, 1.2f})
        part(s, &root, MeshFactory::roundedBox({0.7f, 0.9f, 4.5f}, 0.3f), p.trim, {x, 0.45f, 0});
    part(s, &root, MeshFactory::cylinder(1.0f, 0.4f), p.trim, {0, 1.1f, 0});
    part(s, &root, MeshFactory::roundedBox({2.8f, 1.2f, 3.2f}, 0.1f), p.yellow, {0, 1.9f, -0.3f});
    part(s, &root, MeshFactory::roundedBox({1.0f, 1.5f, 1.2f}, 0.08f), p.yellow,
         {-0.8f, 3.2f, 0.6f});
    part(s, &root, MeshFactory::box({0.95f, 1.0f, 0.05f}), p.glass, {-0.8f, 3.3f, 1.21f});
    part(s, &root, MeshFactory::box({0.45f, 0.6f, 5.5f}), p.yellow, {0.3f, 3.6f, 2.8f},
         {-35, 0, 0});
    // The opposite tilts make the two beams meet: the boom's far end is near y = 5.2, z = 5.1 and
    // the arm's upper end near y = 5.0, z = 5.5. The arm's lower end, near y = 2.4, z = 6.95, is
    // where the wedge sits. Changing a length or an angle means moving the neighbours too.
    part(s, &root, MeshFactory::box({0.35f, 0.45f, 3.0f}), p.yellow, {0.3f, 3.7f, 6.2f},
         {60, 0, 0});
    part(s, &root, MeshFactory::wedge({1.0f, 0.8f, 0.9f}), p.trim, {0.3f, 2.4f, 7.0f}, {0, 180, 0});
    return root;
}

struct Site {
    std::shared_ptr<TerrainData> data = makeSite();
    Palette palette;
    Camera* camera = nullptr;
    // Counts the repeated props only, 233 in all; vehicle parts, the pond and the floodlight are
    // left out.
    int boxes = 0;

    void build(Scene& s) {
        GameObject& t = s.createObject("terrain");
        t.addComponent<Terrain>(data);
        t.addComponent<TerrainRenderer>();
        // Takes terrain-local coordinates, which match world ones only because the terrain object
        // is never moved from the origin.
        auto groundAt = [&](float x, float z) { return data->heightAtLocal(x, z); };

        GameObject& sun = s.createObject("Sun");
        sun.transform().setEulerAngles({55.0f, 40.0f, 0.0f});
        Light& l = sun.addComponent<Light>(LightType::Directional);
        l.color = Color(1.0f, 0.96f, 0.88f);

        dumpTruck(s, palette, {124.0f, groundAt(124, 80), 80.0f});
        excavator(s, palette, {134.0f, groundAt(134, 86), 86.0f});

        // Props: cones and barriers along the road, stacks, huts, a frame building.
        MeshPtr cone = MeshFactory::cylinder(0.2f, 0.7f, 12);
        MeshPtr barrier = MeshFactory::box({2.0f, 0.9f, 0.3f});
        MeshPtr slab = MeshFactory::box({3.0f, 0.3f, 1.2f});
        MeshPtr column = MeshFactory::box({0.4f, 9.0f, 0.4f});
        MeshPtr beam = MeshFactory::box({12.0f, 0.4f, 0.4f});
        MeshPtr hut = MeshFactory::box({6.0f, 2.8f, 2.5f});
        // Two rows of 60 cones, z = 66 to 184, standing on both sides of the gate road's line.
        for (int i = 0; i < 60; ++i) {
            float z = 66.0f + i * 2.0f;
            for (float x : {121.0f, 135.0f}) {
                part(s, nullptr, cone, palette.orange, {x, groundAt(x, z) + 0.35f, z});
                ++boxes;
            }
        }
        for (int i = 0; i < 40; ++i) {
            float x = 70.0f + i * 3.0f;
            part(s, nullptr, barrier, palette.orange, {x, groundAt(x, 60) + 0.45f, 60.0f});
            ++boxes;
        }
        // Six stacks of eight slabs. The step of 0.3 equals the slab's thickness, so they touch,
        // and the top of a stack is 2.4 m above the ground.
        for (int k = 0; k < 6; ++k)
            for (int j = 0; j < 8; ++j) {
                float x = 150.0f + k * 4.0f, z = 110.0f;
                part(s, nullptr, slab, palette.concrete, {x, groundAt(x, z) + 0.15f + j * 0.3f, z});
                ++boxes;
            }
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j) {
                float x = 100.0f + i * 4.0f, z = 120.0f + j * 4.0f;
                part(s, nullptr, column, palette.steel, {x, groundAt(x, z) + 4.5f, z});
                ++boxes;
            }
        for (int lvl = 1; lvl <= 3; ++lvl)
            for (int j = 0; j < 3; ++j) {
                part(s, nullptr, beam, palette.steel,
                     {106.0f, 10.0f + lvl * 3.0f - 9.0f, 120.0f + j * 4.0f});
                ++boxes;
            }
        for (int i = 0; i < 4; ++i) {
            float x = 70.0f + i * 7.0f;
            part(s, nullptr, hut, palette.concrete, {x, groundAt(x, 80) + 1.4f, 80.0f});
            ++boxes;
        }
        // Pond.
        part(s, nullptr, MeshFactory::plane(24.0f, 18.0f, 1), palette.water,
             {185.0f, groundAt(185, 85) + 0.05f, 85.0f});

        // Floodlight beams.
        GameObject& tower = s.createObject("floodlight");
        tower.transform().setPosition({150.0f, groundAt(150, 95), 95.0f});
        part(s, &tower, MeshFactory::box({0.3f, 10.0f, 0.3f}), palette.steel, {0, 5, 0});
        for (int i = 0; i < 6; ++i) {
            GameObject& ray = s.createObject("ray", &tower);
            auto& line = ray.addComponent<LineRenderer>();
            // The points below are relative to the tower. Read as world positions they would put
            // the beams near the map's corner.
            line.useWorldSpace = false;
            line.setPositions({{0, 10, 0}, {-6.0f + i * 2.0f, 0.2f, -12.0f}});
            line.startWidth = 0.3f;
            line.endWidth = 2.5f;
            line.startColor = Color(1.0f, 0.95f, 0.7f, 0.12f);
            line.endColor = Color(1.0f, 0.95f, 0.7f, 0.0f);
        }

        GameObject& c = s.createObject("Main Camera");
        c.setTag("MainCamera");
        // The position has to be set before lookAt, which works out the direction from it. The
        // target lies between the two vehicles.
        c.transform().setPosition({128.0f, groundAt(128, 62) + 9.0f, 62.0f});
        c.transform().lookAt(Vector3{130.0f, groundAt(130, 90) + 1.0f, 90.0f});
        camera = &c.addComponent<Camera>();
        // The map's diagonal is about 362 m, so the far plane does not cut off the terrain.
        camera->farClipPlane = 600.0f;
    }
};

void BM_RenderSiteFrame(benchmark::State& state) {
    WindowOptions opts;
    opts.width = 1280;
    opts.height = 720;
    opts.offscreen = true;
    opts.vsync = false;
    opts.gles = state.range(0) != 0;
    Window window(opts);
    if (!window.ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    Renderer renderer(window);
    Engine engine;
    Site site;
    // The lambda keeps a reference to site, which is destroyed before engine, so the scene must
    // not be loaded again once this function ends.
    engine.scenes().registerScene(0, "Site", [&](Scene& s) { site.build(s); });
    engine.scenes().loadSceneNow(0);
    Scene& scene = *engine.scenes().activeScene();
    UiDrawList ui;
    // Warm up: uploads and smoke.
    for (int i = 0; i < 30; ++i) {
        // Thirty steps of 1/30 s give one second of smoke, about 20 particles. The timed loop
        // never advances the engine, so its frames all draw this same state.
        engine.frame(1.0f / 30.0f);
        renderer.renderFrame(scene, ui);
    }
    // Waits for the warm-up's GPU work, which would otherwise be charged to the first timed frame.
    renderer.finish();
    for (auto _ : state) {
        renderer.renderFrame(scene, ui);
        // Finishing inside the loop makes each iteration pay for its own GPU work instead of just
        // queueing it.
        renderer.finish();
    }
    // The statistics are read once after the loop, not averaged over the iterations.
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["shadow_draw_calls"] = renderer.stats().shadowDrawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["culled"] = renderer.stats().culled;
    state.counters["renderers"] = site.boxes;
    // The suffix keeps the desktop GL and GLES runs from overwriting each other's picture.
    if (const char* png = std::getenv("SITEWORK_BENCH_PNG"))
        renderer.saveScreenshot(std::string(png) + (opts.gles ? "-gles.png" : "-gl.png"));
    engine.scenes().shutdown();
}
BENCHMARK(BM_RenderSiteFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"gles"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A height write of a digging stroke and the frame that shows it (re-upload of the touched
// chunks only).
void BM_DigAndRender(benchmark::State& state) {
    WindowOptions opts;
    opts.width = 1280;
    opts.height = 720;
    opts.offscreen = true;
    opts.vsync = false;
    Window window(opts);
    if (!window.ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    Renderer renderer(window);
    Engine engine;
    Site site;
    engine.scenes().registerScene(0, "Site", [&](Scene& s) { site.build(s); });
    engine.scenes().loadSceneNow(0);
    Scene& scene = *engine.scenes().activeScene();
    UiDrawList ui;
    // Uploads the whole terrain untimed, so the loop measures only what the height writes cause.
    renderer.renderFrame(scene, ui);
    renderer.finish();
    std::vector<float> patch(9 * 9);
    float depth = 0.24f;
    for (auto _ : state) {
        // Lowers the patch by 0.001, or 4 cm, per iteration and returns to 0.24 once it reaches
        // about 0.15. Each write therefore differs from the one before and really changes the
        // surface.
        depth = depth > 0.15f ? depth - 0.001f : 0.24f;
        std::fill(patch.begin(), patch.end(), depth);
        // Nine samples span 4 m. Starting at sample 176, 316 the patch covers x = 88 to 92 and z =
        // 158 to 162, the middle of the pit.
        site.data->setHeightsFlat(176, 316, 9, 9, patch);
        renderer.renderFrame(scene, ui);
        renderer.finish();
    }
    state.counters["mesh_uploads"] = renderer.stats().meshUploads;
    engine.scenes().shutdown();
}
// Wall time is reported because CPU time of this thread would miss work done by the GPU or by
// driver threads.
BENCHMARK(BM_DigAndRender)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
