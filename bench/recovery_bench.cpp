// The recover action on the real site: how long a press of the recover button takes when the
// truck can stand where it is, and when it is caught in a site hut and the search has to go
// out until the footprint is clear of the hut and the pad's neighbours.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/scenes/SiteBuilder.h"
#include "game/scenes/SiteLayout.h"
#include "game/vehicle/VehicleRecovery.h"

namespace {

struct SiteScene {
    sw::ScopedStore store{std::make_unique<sw::MemoryStore>()};
    sw::Engine engine;
    sw::GameObject* truck = nullptr;
    game::VehicleRecovery* recovery = nullptr;

    SiteScene() {
        sw::Log::setStderrLevel(sw::LogLevel::Error);
        engine.scenes().registerScene(0, "bench", [this](sw::Scene& s) {
            s.system<sw::PhysicsWorld>();
            game::SiteBuilder::build(s);
            truck = &game::DumpTruckBuilder::build(s, nullptr);
            truck->setTag("Vehicle");
            recovery = &s.createObject("Recovery").addComponent<game::VehicleRecovery>();
            recovery->SetVehicle(truck);
        });
        engine.scenes().loadSceneNow(0);
    }
    void putAt(float x, float z) {
        truck->transform().setPosition({x, game::siteHeight(x, z) + 0.3f, z});
    }
};

void BM_RecoverWhereItStands(benchmark::State& state) {
    SiteScene s;
    for (auto _ : state) {
        s.putAt(100, 118);  // the centre pad, clear all round
        benchmark::DoNotOptimize(s.recovery->Recover());
    }
}
BENCHMARK(BM_RecoverWhereItStands)->Unit(benchmark::kMicrosecond);

void BM_RecoverFromInsideAHut(benchmark::State& state) {
    SiteScene s;
    const game::SiteRect& pad = game::SiteLayout::padHuts;
    float moved = 0;
    for (auto _ : state) {
        s.putAt(pad.x0 + 5.0f, pad.z0 + 4.0f);  // the first hut's middle
        benchmark::DoNotOptimize(s.recovery->Recover());
        moved = sw::Vector3::Distance(s.truck->transform().position(),
                                      {pad.x0 + 5.0f, 0, pad.z0 + 4.0f});
    }
    state.counters["moved m"] = moved;
}
BENCHMARK(BM_RecoverFromInsideAHut)->Unit(benchmark::kMicrosecond);

}  // namespace
