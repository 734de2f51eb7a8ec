// The real game, measured: the gameplay scene of a career level as the game builds it (site,
// both machines, HUD), rendered offscreen at each quality level, and the same level run
// headless with a fixed input script. Set SITEWORK_BENCH_PNG=prefix to write each quality
// level's frame as PNG.
//
//   LP_NUM_THREADS=2 taskset -c 0-2 build/release/bench/game_bench
//   taskset -c 3 build/release/bench/game_bench --benchmark_filter=Headless

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SaveKeys.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayScene.h"

using namespace sw;

namespace {

// The gameplay scene of a level, loaded into an engine with an in-memory store.
struct GameplayLevel {
    ScopedStore store{std::make_unique<MemoryStore>()};
    Engine engine;
    explicit GameplayLevel(int level) {
        Log::setStderrLevel(LogLevel::Warning);
        Random::initState(1);
        game::SaveKeys::levelno.write(level);
        game::GameScenes::registerAll(engine.scenes());
        engine.scenes().loadSceneNow(game::GameplayScene::kBuildIndex);
    }
    Scene& scene() { return *engine.scenes().activeScene(); }

    void frame() {
        Input::beginFrame(1.0f / 60.0f);
        engine.frame(1.0f / 60.0f);
    }
    // A tap on a UI element, as a finger gives it: down for a frame, then up.
    void tap(const char* path) {
        GameObject* g = GameObject::find(path);
        auto* rt = g ? g->getComponent<RectTransform>() : nullptr;
        if (!rt) {
            Log::error("bench: no UI element at ", path);
            return;
        }
        Vector3 c[4];
        rt->getWorldCorners(c);
        int finger = Input::pointerDown({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
        frame();
        Input::pointerUp(finger);
        frame();
    }
    // Past the objective and the steering choice: the level running, as a player sees it.
    void startPlaying() {
        frame();
        tap("Canvas/ObjectiveDialoge/OK");
        tap("Canvas/HowToPlayDialoge/Buttons");
    }
};

// CPU time (ns) the software rasteriser's worker threads ("llvmpipe-N") have run so far: with
// the frame's wall time it says whether a frame waits on pixels or on the main thread.
uint64_t rasterThreadsNs() {
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("llvmpipe", 0) != 0)
            continue;
        std::ifstream sched(task.path() / "schedstat");
        uint64_t ns = 0;
        if (sched >> ns)
            total += ns;
    }
    return total;
}

// Frame time of the gameplay scene (level 1 under way, the truck at the gate in the chase view,
// the HUD and the corner map up) at a quality level, game logic and UI included, one frame in
// flight.
void BM_GameplayFrame(benchmark::State& state) {
    const auto level = static_cast<QualityLevel>(state.range(0));
    WindowOptions opts;
    opts.width = static_cast<int>(state.range(1));
    opts.height = opts.width * 9 / 16;
    opts.offscreen = true;
    opts.vsync = false;
    Window window(opts);
    if (!window.ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    Renderer renderer(window);
    renderer.setQuality(level);
    Camera::setScreenSize(renderer.width(), renderer.height());
    if (!Font::loadDefault(nullptr)) {
        state.SkipWithError("no CJK font");
        return;
    }
    GameplayLevel game(1);
    game.startPlaying();
    UiDrawList ui;
    auto frame = [&] {
        Input::beginFrame(1.0f / 60.0f);
        game.engine.frame(1.0f / 60.0f);
        ui.clear();
        UiSystem::buildDrawList(ui);
        renderer.renderFrame(game.scene(), ui);
    };
    for (int i = 0; i < 60; ++i)  // uploads, smoke, the camera settling behind the truck
        frame();
    const uint64_t rasterStart = rasterThreadsNs();
    for (auto _ : state)
        frame();
    renderer.finish();
    state.counters["raster_ms"] =
        benchmark::Counter(static_cast<double>(rasterThreadsNs() - rasterStart) * 1e-6 /
                           static_cast<double>(std::max<int64_t>(1, state.iterations())));
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["gl_ms"] = renderer.lastFrameMs();
    if (const char* png = std::getenv("SITEWORK_BENCH_PNG"))
        renderer.saveScreenshot(std::string(png) + "-" + RenderQuality::name(level) + "-" +
                                std::to_string(opts.width) + ".png");
    game.engine.scenes().shutdown();
}
BENCHMARK(BM_GameplayFrame)
    ->Args({int(QualityLevel::High), 1280})
    ->Args({int(QualityLevel::Medium), 1280})
    ->Args({int(QualityLevel::Low), 1280})
    ->Args({int(QualityLevel::High), 640})
    ->ArgNames({"quality", "width"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Headless speed: a minute of level 7 (both machines on the site, loose stones) at 1/60 s
// frames with the throttle and the steering pressed in turns, as a QA run would do.
void BM_HeadlessLevelMinute(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<GameplayLevel>(7);
        game->startPlaying();
        state.ResumeTiming();
        for (int frame = 0; frame < 3600; ++frame) {
            const int phase = (frame / 300) % 4;
            auto hold = [](const char* key, bool down) {
                down ? Input::pressKey(key) : Input::releaseKey(key);
            };
            if (frame % 300 == 0) {
                hold("W", phase == 0 || phase == 1);
                hold("A", phase == 1);
                hold("S", phase == 2);
            }
            Input::beginFrame(1.0f / 60.0f);
            game->engine.frame(1.0f / 60.0f);
        }
        state.PauseTiming();
        Input::reset();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] =
        benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLevelMinute)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
