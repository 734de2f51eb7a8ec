// Cost of one dig stamp on the game's site as a frame pays for it: the height stamp of a
// 32 x 32 crater brush and its paint stamp on the splat map, the physics height field's
// in-place update (bodies over the region woken, their cached contacts dropped), the
// renderer's upkeep (the touched chunk meshes rebuilt) and the upload of those meshes to the
// GPU. Against it: the same work for a write of the whole 513 x 513 map.
//
// The GPU part needs a GL context (offscreen SDL); without one the benchmarks say so.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/GpuCache.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/Window.h"
#include "engine/terrain/Terrain.h"
#include "game/levels/Digg.h"
#include "game/levels/TerrainBrush.h"
#include "game/levels/TextureChanger.h"
#include "game/scenes/SiteTerrain.h"

using namespace sw;

namespace {

// The site's terrain with its collider and renderer, the digging components with a 32 x 32
// brush, and crates resting on the ground over the pit where the stamps land.
struct DigSite {
    Engine engine;
    std::shared_ptr<TerrainData> data;
    TerrainRenderer* renderer = nullptr;
    game::Digg* digg = nullptr;
    game::TextureChanger* paint = nullptr;
    GpuCache gpu;
    uint64_t frame = 0;
    long long meshUploads = 0;  // over the run

    DigSite() {
        engine.scenes().registerScene(0, "dig", [this](Scene& s) {
            s.system<PhysicsWorld>();
            data = game::SiteTerrain::generate();
            GameObject& t = s.createObject("Terrain");
            t.setTag("terrain");
            t.addComponent<Terrain>(data);
            t.addComponent<TerrainCollider>(data);
            renderer = &t.addComponent<TerrainRenderer>(data);
            GameObject& d = s.createObject("TerrainDigging");
            digg = &d.addComponent<game::Digg>();
            digg->DiggTexture = game::TerrainBrush::makeTexture(32);
            paint = &d.addComponent<game::TextureChanger>();
            paint->tex = game::TerrainBrush::makeTexture(32);
            for (int i = 0; i < 4; ++i) {
                GameObject& crate = s.createObject("crate");
                crate.transform().setPosition({84.0f + 3 * i, 10.0f, 160.0f});
                crate.addComponent<BoxCollider>(Vector3{1, 1, 1});
                crate.addComponent<RigidBody>().setMass(50.0f);
            }
        });
        engine.scenes().loadSceneNow(0);
        engine.runFrames(100, 0.02f);  // starts the components; the crates settle
        upkeep(true);
    }
    ~DigSite() { engine.scenes().shutdown(); }

    // What the renderer does before drawing: rebuild changed chunks, upload changed meshes.
    void upkeep(bool gl) {
        renderer->prepare();
        if (!gl)
            return;
        gpu.beginFrame(++frame);
        for (const TerrainChunk& ch : renderer->chunks())
            if (ch.mesh)
                gpu.mesh(*ch.mesh);
        glFinish();
        meshUploads += gpu.uploads().meshes;
    }
};

bool glContext(std::unique_ptr<Window>& window) {
    WindowOptions opts;
    opts.width = 64;
    opts.height = 64;
    opts.offscreen = true;
    opts.vsync = false;
    window = std::make_unique<Window>(opts);
    return window->ok();
}

void BM_DigStamp32(benchmark::State& state) {
    std::unique_ptr<Window> window;
    const bool gl = glContext(window);
    DigSite site;
    const Vector3 pit{88, 9, 160};
    int i = 0;
    for (auto _ : state) {
        // Stamps walk a little so they do not pile into one spot past the floor.
        Vector3 p = pit + Vector3{float(i % 8), 0, float((i / 8) % 8)};
        ++i;
        site.digg->stamp(p);
        site.paint->stamp(p);
        site.upkeep(gl);
    }
    state.counters["gl"] = gl;
    state.counters["mesh_uploads"] =
        benchmark::Counter(double(site.meshUploads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DigStamp32)->Unit(benchmark::kMicrosecond);

void BM_FullMapUpdate(benchmark::State& state) {
    std::unique_ptr<Window> window;
    const bool gl = glContext(window);
    DigSite site;
    const int n = site.data->heightmapResolution();
    std::vector<float> heights(site.data->heights().begin(), site.data->heights().end());
    const int a = site.data->alphamapResolution(), layers = site.data->alphamapLayers();
    std::vector<float> weights(site.data->alphamaps().begin(), site.data->alphamaps().end());
    for (auto _ : state) {
        site.data->setHeightsFlat(0, 0, n, n, heights);
        site.data->setAlphamapsFlat(0, 0, a, a, weights);
        site.upkeep(gl);
    }
    state.counters["gl"] = gl;
    state.counters["mesh_uploads"] =
        benchmark::Counter(double(site.meshUploads), benchmark::Counter::kAvgIterations);
    (void)layers;
}
BENCHMARK(BM_FullMapUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
