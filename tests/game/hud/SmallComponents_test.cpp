// The small screen components: the frame-time label, the press marker, the pointer probe, the
// texture scroller and the three transform animators.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/Cursors.h"
#include "game/hud/FPSDisplay.h"
#include "game/hud/LookAtBehaviour.h"
#include "game/hud/LookAtCameraBehaviour.h"
#include "game/hud/PointerAnchor.h"
#include "game/hud/RotateBehaviour.h"
#include "game/hud/ScrollBehaviour.h"
#include "game/hud/mouse.h"

using namespace game;
using sw::Vector3;

namespace {

// One scene built by the test, stepped with the input hook done by hand.
struct Components : ::testing::Test {
    sw::Engine engine;

    void SetUp() override {
        sw::Input::reset();
        sw::EventSystem::current().reset();
        sw::Time::setTimeScale(1.0f);
    }
    void TearDown() override {
        sw::Input::reset();
        sw::EventSystem::current().reset();
    }
    sw::Scene& load(const std::function<void(sw::Scene&)>& build) {
        engine.scenes().registerScene(0, "Components", build);
        engine.scenes().loadSceneNow(0);
        return *engine.scenes().activeScene();
    }
    void frame(float dt = 1.0f / 60.0f) {
        sw::Input::beginFrame(dt);
        engine.frame(dt);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }
};

void expectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(FPSDisplayLabel, TextSizeAndColourFollowTheScreen) {
    struct Case {
        float dt;
        const char* text;
    };
    for (Case c : {Case{0.02f, "20.0 ms (50 fps)"}, Case{1.0f / 60.0f, "16.7 ms (60 fps)"},
                   Case{0.1234f, "123.4 ms (8 fps)"}, Case{0.004f, "4.0 ms (250 fps)"}})
        EXPECT_EQ(FPSDisplay::label(c.dt), c.text) << c.dt;

    struct Size {
        int w, h;
        float rectHeight;
        int font;
    };
    for (Size s : {Size{1920, 1080, 21, 64}, Size{1280, 720, 14, 43}, Size{800, 99, 1, 5}}) {
        sw::Rect r = FPSDisplay::labelRect(s.w, s.h);
        EXPECT_EQ(r.x, 0.0f);
        EXPECT_EQ(r.y, 0.0f);
        EXPECT_EQ(r.width, static_cast<float>(s.w));
        EXPECT_EQ(r.height, s.rectHeight) << s.h;
        sw::GUIStyle style = FPSDisplay::labelStyle(s.h);
        EXPECT_EQ(style.fontSize, s.font) << s.h;
        EXPECT_EQ(style.alignment, sw::TextAnchor::UpperLeft);
        EXPECT_EQ(style.textColor.b, 0.5f);
        EXPECT_EQ(style.textColor.r + style.textColor.g, 0.0f);
    }
}

TEST_F(Components, FPSDisplaySmoothsTheFrameTimeAndF3SwitchesTheLabel) {
    FPSDisplay* fps = nullptr;
    load([&](sw::Scene& s) { fps = &s.createObject("FPS").addComponent<FPSDisplay>(); });
    // Off until asked for: nothing drawn.
    frame(0.02f);
    EXPECT_FALSE(fps->shown);
    EXPECT_TRUE(sw::GUI::currentList().commands.empty());
    // A tenth of the way towards each frame's duration: 0.9^n of the gap is left.
    EXPECT_NEAR(fps->deltaTime, 0.002f, 1e-6f);
    frames(21, 0.02f);
    EXPECT_NEAR(fps->deltaTime, 0.02f * (1.0f - std::pow(0.9f, 22.0f)), 1e-5f);
    // The clock's scale does not stop the read-out (a paused game still draws frames).
    sw::Time::setTimeScale(0.0f);
    frames(200, 0.02f);
    EXPECT_NEAR(fps->deltaTime, 0.02f, 1e-4f);

    sw::Input::pressKey("F3");
    frame(0.02f);
    sw::Input::releaseKey("F3");
    EXPECT_TRUE(fps->shown);
    frame(0.02f);
    EXPECT_FALSE(sw::GUI::currentList().commands.empty());
}

TEST_F(Components, CursorsMakesOneCopyPerPressNoneWhileHeldAndNoneOnTheUi) {
    Cursors* cursors = nullptr;
    int built = 0;
    load([&](sw::Scene& s) {
        sw::GameObject& o = s.createObject("Cursors");
        o.transform().setPosition({3, 4, 5});
        cursors = &o.addComponent<Cursors>();
        cursors->PointofI = [&built](sw::Scene& sc) -> sw::GameObject& {
            ++built;
            return sc.createObject("Pin");
        };
        // A button-sized image in the top-left corner of the screen.
        sw::GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<sw::RectTransform>();
        canvas.addComponent<sw::Canvas>();
        sw::GameObject& img = s.createObject("Button", &canvas);
        auto& rt = img.addComponent<sw::RectTransform>();
        rt.setAnchors({0, 1}, {0, 1});
        rt.anchoredPosition = {100, -100};
        rt.sizeDelta = {100, 100};
        img.addComponent<sw::Image>();
    });
    frame();
    int h = sw::Input::pointerDown({640, 360});
    frame();
    EXPECT_EQ(built, 1);
    frames(10);  // held: no more
    EXPECT_EQ(built, 1);
    sw::Input::pointerUp(h);
    frame();
    EXPECT_EQ(built, 1);
    // The copy stands at the component's object, unturned.
    sw::GameObject* pin = engine.scenes().activeScene()->find("Pin");
    ASSERT_NE(pin, nullptr);
    expectNear(pin->transform().position(), {3, 4, 5});
    EXPECT_NEAR(pin->transform().rotation().w, 1.0f, 1e-6f);

    // Two presses make two copies.
    for (int i = 0; i < 2; ++i) {
        int p = sw::Input::pointerDown({700, 400});
        frame();
        sw::Input::pointerUp(p);
        frame();
    }
    EXPECT_EQ(built, 3);

    // A press on a UI element is the UI's, not the world's.
    int ui = sw::Input::pointerDown({100, 620});
    frame();
    sw::Input::pointerUp(ui);
    frame();
    EXPECT_EQ(built, 3);
    EXPECT_EQ(cursors->made(), 3);
}

TEST_F(Components, MouseKeepsTheGroundPointUnderThePointerAndTheLastOneOnAMiss) {
    load([&](sw::Scene& s) {
        sw::GameObject& cam = s.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<sw::Camera>();
        cam.transform().setPosition({0, 20, 0});
        cam.transform().setEulerAngles({90, 0, 0});  // straight down
        sw::GameObject& ground = s.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<sw::BoxCollider>(Vector3{40, 1, 40});
        s.createObject("Probe").addComponent<mouse>();
    });
    frame();  // the physics world takes its colliders in on the first frame
    mouse::mousepos = {99, 99, 99};
    int h = sw::Input::pointerDown({640, 360});  // the screen's centre: straight below
    frame();
    expectNear(mouse::mousepos, {0, 0, 0}, 1e-2f);
    // Towards the right of the screen: +x on the ground.
    sw::Input::pointerMove(h, {900, 360});
    frame();
    EXPECT_GT(mouse::mousepos.x, 1.0f);
    EXPECT_NEAR(mouse::mousepos.y, 0.0f, 1e-2f);
    Vector3 last = mouse::mousepos;
    // Off the edge of the ground: nothing hit, the last point stays.
    sw::Input::pointerMove(h, {1279, 719});
    frame();
    sw::Input::pointerUp(h);
    expectNear(mouse::mousepos, last);
}

TEST_F(Components, APinLandsWhereThePointerMeetsTheGroundAndNoneOffIt) {
    int built = 0;
    load([&](sw::Scene& s) {
        sw::GameObject& cam = s.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<sw::Camera>();
        cam.transform().setPosition({0, 20, 0});
        cam.transform().setEulerAngles({90, 0, 0});
        sw::GameObject& ground = s.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<sw::BoxCollider>(Vector3{40, 1, 40});
        sw::GameObject& pins = s.createObject("Pins");
        pins.addComponent<mouse>();
        pins.addComponent<PointerAnchor>();
        auto& cursors = pins.addComponent<Cursors>();
        cursors.PointofI = [&built](sw::Scene& sc) -> sw::GameObject& {
            ++built;
            return sc.createObject("Pin");
        };
        cursors.canPlace = [] { return mouse::hitThisFrame; };
    });
    auto tap = [&](sw::Vector2 at) {
        int h = sw::Input::pointerDown(at);
        frame();
        sw::Input::pointerUp(h);
        frame();
    };
    frame();  // the physics world takes its colliders in on the first frame
    tap({900, 360});
    ASSERT_EQ(built, 1);
    sw::GameObject* pin = engine.scenes().activeScene()->find("Pin");
    ASSERT_NE(pin, nullptr);
    EXPECT_GT(pin->transform().position().x, 1.0f);
    EXPECT_NEAR(pin->transform().position().y, 0.0f, 1e-2f);
    // Off the ground the ray meets nothing: no pin on the old point.
    tap({1279, 719});
    EXPECT_EQ(built, 1);
}

TEST_F(Components, ScrollBehaviourMovesOneWidthASecondAndKeepsCountingWhileHidden) {
    ScrollBehaviour* scroll = nullptr;
    sw::MeshRenderer* r = nullptr;
    sw::MaterialPtr shared;
    load([&](sw::Scene& s) {
        sw::GameObject& o = s.createObject("Sign");
        shared = std::make_shared<sw::Material>();
        r = &o.addComponent<sw::MeshRenderer>(sw::MeshFactory::quad(), shared);
        scroll = &o.addComponent<ScrollBehaviour>();
    });
    frames(60);
    EXPECT_NEAR(scroll->uvOffset.x, 1.0f, 1e-4f);
    EXPECT_EQ(scroll->uvOffset.y, 0.0f);
    EXPECT_NEAR(r->drawnMaterial()->mainTextureOffset.x, 1.0f, 1e-4f);
    // Only this renderer's copy moves, not the material other signs share.
    EXPECT_EQ(shared->mainTextureOffset.x, 0.0f);

    r->setEnabled(false);
    frames(30);
    EXPECT_NEAR(scroll->uvOffset.x, 1.5f, 1e-4f);
    EXPECT_NEAR(r->drawnMaterial()->mainTextureOffset.x, 1.0f, 1e-4f);
    r->setEnabled(true);
    frame();
    EXPECT_NEAR(r->drawnMaterial()->mainTextureOffset.x, 1.5f + 1.0f / 60.0f, 1e-4f);
    // Stopped clock, standing texture.
    sw::Time::setTimeScale(0.0f);
    frames(10);
    EXPECT_NEAR(scroll->uvOffset.x, 1.5f + 1.0f / 60.0f, 1e-4f);
}

TEST_F(Components, RotateBehaviourTurnsAboutItsOwnAxes) {
    sw::GameObject* o = nullptr;
    load([&](sw::Scene& s) {
        o = &s.createObject("Beacon");
        // Lying on its side: its own up is the world's +x.
        o->transform().setEulerAngles({0, 0, -90});
        o->addComponent<RotateBehaviour>().RotationAmount = {0, 90, 0};
    });
    frames(60);  // one second: a quarter turn about its own up
    expectNear(o->transform().up(), {1, 0, 0});
    // Its forward, +z at the start, turns about that axis (the world's +x) to point down.
    expectNear(o->transform().forward(), {0, -1, 0});
}

TEST_F(Components, LookAtTurnsTowardsTheTargetAndWithoutOneLeavesTheRotation) {
    LookAtBehaviour* look = nullptr;
    sw::GameObject* target = nullptr;
    load([&](sw::Scene& s) {
        sw::GameObject& o = s.createObject("Camera on a pole");
        o.transform().setPosition({0, 5, 0});
        o.transform().setEulerAngles({10, 20, 30});
        look = &o.addComponent<LookAtBehaviour>();
        target = &s.createObject("Truck");
        target->transform().setPosition({10, 5, 0});
    });
    const sw::Quaternion before = look->transform().rotation();
    frames(3);
    EXPECT_FLOAT_EQ(look->transform().rotation().x, before.x);
    EXPECT_FLOAT_EQ(look->transform().rotation().w, before.w);

    look->Target = target;
    frame();
    expectNear(look->transform().forward(), {1, 0, 0});
    target->transform().setPosition({0, 5, -10});
    frame();
    expectNear(look->transform().forward(), {0, 0, -1});
    // A target that is gone leaves the last rotation.
    engine.scenes().activeScene()->destroy(*target);
    frames(2);
    expectNear(look->transform().forward(), {0, 0, -1});
}

TEST_F(Components, LookAtCameraFacesTheCameraTurningOnlyAboutTheVertical) {
    sw::GameObject* sign = nullptr;
    sw::GameObject* cam = nullptr;
    load([&](sw::Scene& s) {
        cam = &s.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<sw::Camera>();
        cam->transform().setPosition({10, 30, 10});
        sign = &s.createObject("Sign");
        sign->transform().setPosition({0, 2, 0});
        sign->addComponent<LookAtCameraBehaviour>();
    });
    frame();
    const float k = std::sqrt(0.5f);
    expectNear(sign->transform().forward(), {k, 0, k});
    expectNear(sign->transform().up(), {0, 1, 0});
    cam->transform().setPosition({-5, 1, 0});
    frame();
    expectNear(sign->transform().forward(), {-1, 0, 0});
}

}  // namespace
