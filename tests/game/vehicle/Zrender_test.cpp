/*
 * Poses the truck and the excavator side by side on a plain ground and saves three pictures of
 * them from different camera spots. Each shot builds its own window, renderer, engine and scene,
 * runs the scene briefly, sets the joints by hand, then draws one frame and writes it out. The
 * assertions cover only the window and the renderer; the pictures are not compared with anything.
 */
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/UiDrawList.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/BoxCollider.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/scenes/ExcavatorBuilder.h"
using namespace sw;
static void shot(Vector3 camPos, Vector3 look, const char* path, float bed, float boom, float stick, float bucket, float slew) {
    // A failed ASSERT returns from this function only, so the test goes on to its next shot.
    WindowOptions opts; opts.width = 800; opts.height = 450; opts.offscreen = true; opts.vsync = false;
    Window window(opts); ASSERT_TRUE(window.ok());
    Renderer renderer(window); ASSERT_TRUE(renderer.ok());
    Engine engine;
    GameObject* truck=nullptr; GameObject* ex=nullptr;
    engine.scenes().registerScene(0, "R", [&](Scene& s) {
        s.system<PhysicsWorld>();
        // The box is 0.1 thick and centred at -0.05, which puts its top at y = 0, where both
        // machines stand.
        GameObject& g = s.createObject("ground"); g.transform().setPosition({0,-0.05f,0});
        g.addComponent<MeshRenderer>(MeshFactory::box({100,0.1f,100}), std::make_shared<Material>(Color::hex(0x7FA05A)));
        g.addComponent<BoxCollider>(Vector3{100,0.1f,100});
        GameObject& sun = s.createObject("sun"); sun.transform().setEulerAngles({50,-135,0}); sun.addComponent<Light>(LightType::Directional);
        truck = &game::DumpTruckBuilder::build(s, nullptr); truck->transform().setPosition({-4,0,0});
        ex = &game::ExcavatorBuilder::build(s, nullptr); ex->transform().setPosition({5,0,0});
        GameObject& c = s.createObject("cam"); c.setTag("MainCamera"); c.transform().setPosition(camPos); c.transform().lookAt(look); c.addComponent<Camera>();
    });
    engine.scenes().loadSceneNow(0);
    // 30 frames of 0.02 s give 0.6 s of running. The joints are set afterwards and no frame
    // follows, so nothing moves them before the drawing.
    engine.runFrames(30, 0.02f);
    truck->transform().find("dumperBack")->setLocalEulerAngles({bed,180,0});
    // The bar turns in proportion to the bed, 90 degrees for a bed at 55: a bed at 45 gives about
    // 73.6, one at 30 about 49.1.
    truck->transform().find("dumperBackBar")->setLocalEulerAngles({bed*90/55,180,0});
    ex->transform().find("baseRotate/UpperBody/BoomMount/bigArm")->setLocalEulerAngles({0,0,boom});
    ex->transform().find("baseRotate/UpperBody/BoomMount/bigArm/smallArm")->setLocalEulerAngles({0,0,stick});
    ex->transform().find("baseRotate/UpperBody/BoomMount/bigArm/smallArm/scoopTool")->setLocalEulerAngles({0,0,bucket});
    ex->transform().find("baseRotate")->rotate(Vector3::forward(), slew, Space::Self);
    UiDrawList ui;
    renderer.renderFrame(*engine.scenes().activeScene(), ui);
    renderer.saveScreenshot(path);
}
TEST(Zrender, Shots) {
    shot({-14, 7, 16}, {1, 1.5f, 0}, "/tmp/vh/shot1.png", 0, 40, 70, 30, 0);
    shot({16, 5, -14}, {0, 1.5f, 1}, "/tmp/vh/shot2.png", 45, 5, 110, 100, 0);
    shot({-20, 3, 2}, {2, 1.5f, 2}, "/tmp/vh/shot3.png", 30, 0, 118, 0, 0);
}
