#include "app/App.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace app {

App::App(Options options) : options_(std::move(options)) {}

int App::run() {
    sw::Random::initState(options_.seed);
    sw::Engine engine;
    engine.scenes().registerScene(0, "Empty", [](sw::Scene&) {});
    engine.scenes().loadSceneNow(0);
    int frames = options_.frames < 0 ? 600 : options_.frames;
    engine.runFrames(frames, options_.frameDt);
    sw::Log::info("ran ", frames, " frames");
    return 0;
}

}  // namespace app
