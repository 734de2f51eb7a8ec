// What the minimap adds to a frame of the real gameplay scene (level 1, the truck at its start
// by the gate, 1280 x 720 offscreen GL): the frame without the minimap's camera, with it redrawn
// every other frame as the game does, with it redrawn every frame, and the minimap's camera
// alone.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"
#include "game/scenes/GameplayScene.h"

using namespace sw;

namespace {

// Arg: 0 no minimap camera, 1 the game's (every other frame), 2 redrawn every frame, 3 the
// minimap's camera alone, every frame (the driving camera off): its own cost without the noise
// of the much larger main view.
void BM_GameplayFrameMinimap(benchmark::State& state) {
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
    ScopedStore store(std::make_unique<MemoryStore>());
    game::SaveKeys::levelno.write(1);
    Engine engine;
    engine.scenes().registerScene(game::GameplayScene::kBuildIndex, "Gameplay",
                                  [](Scene& s) { game::GameplayScene::build(s); });
    engine.scenes().loadSceneNow(game::GameplayScene::kBuildIndex);
    Scene& scene = *engine.scenes().activeScene();
    Camera* mini = scene.find("MiniMapCamera")->getComponent<Camera>();
    const int mode = static_cast<int>(state.range(0));
    mini->setEnabled(mode != 0);
    if (mode >= 2)
        mini->redrawInterval = 1;
    if (mode == 3)
        scene.find("Main Camera")->getComponent<Camera>()->setEnabled(false);
    UiDrawList ui;
    // Warm up: uploads, the level's set-up and the camera settling behind the truck.
    for (int i = 0; i < 30; ++i) {
        engine.frame(1.0f / 60.0f);
        renderer.renderFrame(scene, ui);
    }
    renderer.finish();
    int cameras = 0, frames = 0;
    for (auto _ : state) {
        renderer.renderFrame(scene, ui);
        renderer.finish();
        cameras += renderer.stats().cameras;
        ++frames;
    }
    state.counters["cameras_per_frame"] = frames ? static_cast<double>(cameras) / frames : 0.0;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    engine.scenes().shutdown();
}
BENCHMARK(BM_GameplayFrameMinimap)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgNames({"minimap"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
