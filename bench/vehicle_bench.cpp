// The dump truck's drive step: its controller alone (gearbox, engine, effects, input, torque
// split, slip, brakes, wheel visuals) and the whole fixed step with the physics (6 wheels x 20
// solver sub-steps). The truck circles at full throttle and full lock on a flat ground. Beside
// them, a bare Bullet step of the same chassis.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/vehicle/CarController.h"

namespace {

struct TruckScene {
    sw::ScopedStore store{std::make_unique<sw::MemoryStore>()};
    sw::Engine engine;
    game::CarController* car = nullptr;

    TruckScene() {
        sw::Log::setStderrLevel(sw::LogLevel::Error);
        engine.scenes().registerScene(0, "bench", [this](sw::Scene& s) {
            s.system<sw::PhysicsWorld>();
            sw::GameObject& ground = s.createObject("ground");
            ground.transform().setPosition({0, -1, 0});
            ground.addComponent<sw::BoxCollider>(sw::Vector3{2000, 2, 2000});
            sw::GameObject& truck = game::DumpTruckBuilder::build(s, nullptr);
            truck.setTag("Vehicle");
            car = truck.getComponent<game::CarController>();
        });
        engine.scenes().loadSceneNow(0);
        engine.runFrames(60, 0.02f);  // settle
        sw::Input::setAxis("Horizontal", 1.0f, 1e9f);
        car->inputs.yAxis = 1.0f;
        engine.runFrames(250, 0.02f);  // up to speed, in a circle
    }
    ~TruckScene() { sw::Input::reset(); }
};

void BM_TruckControllerStep(benchmark::State& state) {
    TruckScene t;
    for (auto _ : state)
        t.car->fixedUpdate();
    state.counters["speed m/s"] = t.car->speed;
}
BENCHMARK(BM_TruckControllerStep);

void BM_TruckFixedStep(benchmark::State& state) {
    TruckScene t;
    for (auto _ : state)
        t.engine.runFrames(1, 0.02f);  // one frame of one fixed step
    state.counters["speed m/s"] = t.car->speed;
    state.counters["gear"] = t.car->transmission.gear;
}
BENCHMARK(BM_TruckFixedStep);

// The baseline beside it: the same truck body (its box colliders on the same ground) stepped by
// Bullet alone, wheels and controller switched off, kept awake and sliding.
void BM_TruckBareBulletStep(benchmark::State& state) {
    TruckScene t;
    sw::GameObject& truck = t.car->gameObject();
    t.car->setEnabled(false);
    for (sw::WheelCollider* w : truck.getComponentsInChildren<sw::WheelCollider>())
        w->setEnabled(false);
    auto* body = truck.getComponent<sw::RigidBody>();
    body->setSleepThreshold(0.0f);
    t.engine.runFrames(50, 0.02f);  // down onto its boxes
    for (auto _ : state) {
        body->setVelocity({0.0f, 0.0f, 1.0f});
        t.engine.runFrames(1, 0.02f);
    }
}
BENCHMARK(BM_TruckBareBulletStep);

}  // namespace
