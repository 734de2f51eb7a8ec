/*
 * SetUp clears the static input, event and steering state, load builds the scene and runs its
 * first frame, and the test then sends input or raises events and moves time on with frame or
 * frames. The scene pointers are null until load has run, and rig and controls stay null unless it
 * was asked for controls. TearDown shuts the scene down before the input is cleared again.
 */
#pragma once
// A running gameplay-like scene for the driving tests: physics on flat ground, the dump truck
// as the game builds it (tagged as the active vehicle), and optionally the camera rig and the
// on-screen driving controls on a canvas, with input fed by the engine's frames.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputHooks.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraControler.h"
#include "game/camera/CameraDefault.h"
#include "game/camera/SmoothFollow.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"
#include "game/scenes/DrivingControls.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelScript.h"

namespace game::test {

struct DrivingScene : ::testing::Test {
    // Members are destroyed in reverse order, so the store and the hooks outlive the engine, which
    // was given the address of the hooks.
    sw::ScopedStore store{std::make_unique<sw::MemoryStore>()};
    sw::InputHooks hooks;
    sw::Engine engine;
    sw::Scene* scene = nullptr;
    CarController* truck = nullptr;
    CameraControler* rig = nullptr;
    sw::GameObject* controls = nullptr;

    // A fixture that overrides this has to call it before load, since the screen size decides
    // where the canvas elements lie and old input could press them.
    void SetUp() override {
        sw::Screen::setSize(1280, 720);
        sw::Input::reset();
        sw::EventSystem::current().reset();
        resetSteering();
        engine.addHooks(&hooks);
    }
    void TearDown() override {
        engine.scenes().shutdown();
        engine.removeHooks(&hooks);
        sw::Input::reset();
        resetSteering();
    }
    static void resetSteering() {
        Constants::isSteeringWheel = Constants::isSteerButton = Constants::isSteertilt = false;
        SteeringWheelScript::wheelAngle = SteeringWheelScript::wheelPrevAngle = 0.0f;
    }

    // Builds and starts the scene; `extra` adds more content.
    void load(bool withControls, std::function<void(sw::Scene&)> extra = {}) {
        // The lambda copies withControls and extra but writes the pointers through this, so they
        // are filled in while loadSceneNow runs.
        engine.scenes().registerScene(0, "Driving", [=, this](sw::Scene& s) {
            s.system<sw::PhysicsWorld>();
            sw::GameObject& g = s.createObject("ground");
            // A box 2 high centred at -1 has its top at height 0, so vehicles can be placed
            // relative to zero.
            g.transform().setPosition({0, -1, 0});
            g.addComponent<sw::BoxCollider>(sw::Vector3{400, 2, 400});
            sw::GameObject& t = DumpTruckBuilder::build(s, nullptr);
            t.setTag("Vehicle");
            truck = t.getComponent<CarController>();
            if (withControls) {
                sw::GameObject& cam = s.createObject("Main Camera");
                auto& follow = cam.addComponent<SmoothFollow>();
                auto& orbit = cam.addComponent<CameraDefault>();
                // Both camera scripts sit on one object; the orbit view starts switched off so
                // that it does not compete with the follow view.
                orbit.setEnabled(false);
                rig = &cam.addComponent<CameraControler>();
                rig->cam = &follow;
                rig->orbitCam = &orbit;
                sw::GameObject& canvas = s.createObject("Canvas");
                canvas.addComponent<sw::RectTransform>();
                canvas.addComponent<sw::Canvas>();
                controls = &DrivingControls::build(s, canvas, rig);
            }
            // Runs last, so extra content can already use truck and the controls. The default is
            // empty, and calling an empty function would throw.
            if (extra)
                extra(s);
        });
        engine.scenes().loadSceneNow(0);
        scene = engine.scenes().activeScene();
        // Start methods wait for a first frame, so tests begin with components that have started.
        frame();
    }

    // One frame of one physics step.
    void frame() { engine.frame(0.02f); }
    // Time passes in steps of 0.02, so 100 frames are 2 seconds.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    sw::GameObject& element(const char* path) const {
        sw::GameObject* o = scene->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The result is in screen coordinates and can be passed straight to pointerDown. The element
    // must have a RectTransform.
    sw::Vector2 centreOf(const char* path) const {
        return element(path).getComponent<sw::RectTransform>()->screenCenter();
    }
};

}  // namespace game::test
