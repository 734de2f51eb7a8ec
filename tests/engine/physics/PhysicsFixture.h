#pragma once
// A live scene with its physics world, and builders for the small scenes the tests use.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"

namespace sw::test {

struct PhysicsFixture : ::testing::Test {
    Scene scene{"physics", 0};
    PhysicsWorld* world = nullptr;

    void SetUp() override {
        scene.start();
        world = &scene.system<PhysicsWorld>();
    }

    // Fixed steps of 0.02 s, as the engine runs them.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            scene.runFixedUpdate();
            scene.runSystemsFixedStep(0.02f);
            scene.flushDestroys();
        }
    }

    // A box; mass 0 makes it static (no body).
    GameObject& box(const char* name, Vector3 position, Vector3 size, float mass = 0.0f,
                    Quaternion rotation = {}) {
        GameObject& go = scene.createObject(name);
        go.transform().setPositionAndRotation(position, rotation);
        go.addComponent<BoxCollider>(size);
        if (mass > 0.0f)
            go.addComponent<RigidBody>().setMass(mass);
        return go;
    }

    // A terrain with its corner at the origin; heights from f(column, row) as fractions.
    template <class F>
    GameObject& terrain(int resolution, Vector3 size, F f) {
        auto data = std::make_shared<TerrainData>();
        data->setHeightmapResolution(resolution);
        data->setSize(size);
        std::vector<float> h(size_t(resolution) * resolution);
        for (int r = 0; r < resolution; ++r)
            for (int c = 0; c < resolution; ++c)
                h[size_t(r) * resolution + c] = f(c, r);
        data->setHeightsFlat(0, 0, resolution, resolution, h);
        GameObject& go = scene.createObject("terrain");
        go.setTag("terrain");
        go.addComponent<Terrain>(data);
        go.addComponent<TerrainCollider>();
        return go;
    }
};

}  // namespace sw::test
