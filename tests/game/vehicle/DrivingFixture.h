#pragma once
// A running engine with one scene: flat ground (a static box or a flat terrain), an optional
// ramp, and the machines as the game builds them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "game/vehicle/CarController.h"

namespace game::test {

struct DrivingFixture : ::testing::Test {
    sw::ScopedStore store{std::make_unique<sw::MemoryStore>()};
    sw::Engine engine;
    sw::Scene* scene = nullptr;

    void SetUp() override { sw::Input::reset(); }

    // Builds the scene and starts it.
    void load(std::function<void(sw::Scene&)> build) {
        engine.scenes().registerScene(0, "Driving", [build](sw::Scene& s) {
            s.system<sw::PhysicsWorld>();
            build(s);
        });
        engine.scenes().loadSceneNow(0);
        scene = engine.scenes().activeScene();
    }

    // Frames of exactly one fixed step each.
    void run(int steps) { engine.runFrames(steps, 0.02f); }
    // Runs steps until done() holds (checked after each) or the limit; returns the steps run.
    int runUntil(int maxSteps, const std::function<bool()>& done) {
        for (int i = 1; i <= maxSteps; ++i) {
            run(1);
            if (done())
                return i;
        }
        return -1;
    }

    static void flatGround(sw::Scene& s) {
        sw::GameObject& g = s.createObject("ground");
        g.transform().setPosition({0, -1, 0});
        g.addComponent<sw::BoxCollider>(sw::Vector3{600, 2, 600});
    }

    // A flat terrain of 256 x 40 x 256 m whose surface is at y = 10, corner at the origin.
    static void flatTerrain(sw::Scene& s) {
        auto data = std::make_shared<sw::TerrainData>();
        const int res = 65;
        data->setHeightmapResolution(res);
        data->setSize({256, 40, 256});
        std::vector<float> h(size_t(res) * res, 0.25f);
        data->setHeightsFlat(0, 0, res, res, h);
        sw::GameObject& g = s.createObject("terrain");
        g.setTag("terrain");
        g.addComponent<sw::Terrain>(data);
        g.addComponent<sw::TerrainCollider>();
    }

    // A ramp of `degrees` rising towards +z whose top surface leaves the ground at z = startZ.
    static void ramp(sw::Scene& s, float degrees, float startZ, float length = 80.0f) {
        const float thickness = 2.0f;
        float a = degrees * 3.14159265f / 180.0f;
        // Centre of the slab: half its length up the slope, half its thickness below the top.
        sw::Vector3 alongSlope{0, std::sin(a), std::cos(a)};
        sw::Vector3 normal{0, std::cos(a), -std::sin(a)};
        sw::Vector3 centre =
            sw::Vector3{0, 0, startZ} + alongSlope * (length / 2) - normal * (thickness / 2);
        sw::GameObject& g = s.createObject("ramp");
        g.transform().setPositionAndRotation(centre, sw::Quaternion::Euler(-degrees, 0, 0));
        g.addComponent<sw::BoxCollider>(sw::Vector3{20, thickness, length});
    }

    static float forwardSpeed(const CarController& car) {
        return sw::Vector3::Dot(car.body()->velocity(), car.transform().forward());
    }
};

}  // namespace game::test
