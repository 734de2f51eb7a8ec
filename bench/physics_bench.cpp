// Cost of the physics layer's hot paths: one fixed step of a 4-wheeled 2 t vehicle with 20
// solver sub-steps on a terrain, and a 32 x 32 terrain height write with its collider update.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"

using namespace sw;

namespace {

// A live scene with a 513-sample terrain of 256 m square and 40 m height, gently rolling.
struct Site {
    Scene scene{"bench", 0};
    PhysicsWorld* world;
    std::shared_ptr<TerrainData> data = std::make_shared<TerrainData>();

    Site() {
        scene.start();
        world = &scene.system<PhysicsWorld>();
        data->setHeightmapResolution(513);
        data->setSize({256, 40, 256});
        std::vector<float> h(513 * 513);
        for (int r = 0; r < 513; ++r)
            for (int c = 0; c < 513; ++c)
                h[size_t(r) * 513 + c] = 0.25f + 0.01f * std::sin(c * 0.05f) * std::cos(r * 0.04f);
        data->setHeightsFlat(0, 0, 513, 513, h);
        GameObject& t = scene.createObject("terrain");
        t.addComponent<Terrain>(data);
        t.addComponent<TerrainCollider>();
    }

    RigidBody& vehicle(Vector3 at) {
        GameObject& car = scene.createObject("car");
        car.transform().setPosition(at);
        car.addComponent<BoxCollider>(Vector3(2, 1, 4), Vector3(0, 0.5f, 0));
        auto& body = car.addComponent<RigidBody>();
        body.setMass(2000.0f);
        body.setCenterOfMass({0, 0.2f, 0});
        const Vector3 pos[4] = {
            {-0.9f, 0, 1.5f}, {0.9f, 0, 1.5f}, {-0.9f, 0, -1.5f}, {0.9f, 0, -1.5f}};
        for (Vector3 p : pos) {
            GameObject& w = scene.createObject("wheel", &car);
            w.transform().setLocalPosition(p);
            auto& wc = w.addComponent<WheelCollider>();
            wc.setRadius(0.4f);
            wc.setSuspensionDistance(0.3f);
        }
        car.getComponentInChildren<WheelCollider>()->configureVehicleSubsteps(5, 20, 20);
        return body;
    }
};

void BM_VehicleFixedStep(benchmark::State& state) {
    Site site;
    RigidBody& body = site.vehicle({128, 10.0f + 0.55f, 128});
    auto wheels = body.gameObject().getComponentsInChildren<WheelCollider>();
    for (int i = 0; i < 100; ++i)
        site.world->fixedStep(0.02f);
    int n = 0;
    for (auto _ : state) {
        // Back and forth, so the vehicle stays on the terrain and awake.
        float torque = (n++ / 150) % 2 ? -300.0f : 300.0f;
        for (auto* w : wheels)
            w->setMotorTorque(torque);
        site.world->fixedStep(0.02f);
    }
    benchmark::DoNotOptimize(body.velocity());
}
BENCHMARK(BM_VehicleFixedStep)->Unit(benchmark::kMicrosecond);

// Writes alternate between two heights so every write changes the surface; a body rests over
// the region, so the write also drops its contacts and wakes it.
void BM_TerrainRegionWrite32(benchmark::State& state) {
    Site site;
    GameObject& crate = site.scene.createObject("crate");
    crate.transform().setPosition({128, 12, 128});
    crate.addComponent<BoxCollider>(Vector3(1, 1, 1));
    crate.addComponent<RigidBody>();
    for (int i = 0; i < 100; ++i)
        site.world->fixedStep(0.02f);
    TerrainData::Heights2D a(32, std::vector<float>(32, 0.24f)),
        b(32, std::vector<float>(32, 0.23f));
    bool flip = false;
    for (auto _ : state) {
        site.data->setHeights(256 - 16, 256 - 16, flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(BM_TerrainRegionWrite32)->Unit(benchmark::kMicrosecond);

void BM_TerrainRegionWrite32Flat(benchmark::State& state) {
    Site site;
    std::vector<float> a(32 * 32, 0.24f), b(32 * 32, 0.23f);
    bool flip = false;
    for (auto _ : state) {
        site.data->setHeightsFlat(256 - 16, 256 - 16, 32, 32, flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(BM_TerrainRegionWrite32Flat)->Unit(benchmark::kMicrosecond);

// The bucket probe: a ray cast up from under the terrain.
void BM_RaycastUpThroughTerrain(benchmark::State& state) {
    Site site;
    float x = 10.0f;
    for (auto _ : state) {
        x = x > 240.0f ? 10.0f : x + 0.37f;
        RaycastHit hit;
        benchmark::DoNotOptimize(site.world->raycast({x, 5.0f, 100.0f}, Vector3::up(), hit));
    }
}
BENCHMARK(BM_RaycastUpThroughTerrain)->Unit(benchmark::kMicrosecond);

}  // namespace
