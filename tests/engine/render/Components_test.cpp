// Scene components of the render layer that work without a GL context: cameras' screen
// mapping, materials, particles, lines and the headless device.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

using namespace sw;

namespace {

struct SceneFixture : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    // Registers the builder and runs it at once, so pointers that a test captures in its builder
    // are set when this returns.
    void load(std::function<void(Scene&)> build) {
        engine.scenes().registerScene(0, "T", std::move(build));
        engine.scenes().loadSceneNow(0);
        scene = engine.scenes().activeScene();
    }
    // The screen size is static and the device test below changes it, so each test sets it again.
    // The expected middle of the screen, (400, 300), depends on it.
    void SetUp() override { Camera::setScreenSize(800, 600); }
};

// The tolerance is absolute and applies to each axis on its own.
void expectNear(Vector3 a, Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace

TEST_F(SceneFixture, CameraMapsWorldToScreenInLeftHandedAxes) {
    Camera* cam = nullptr;
    load([&](Scene& s) {
        GameObject& g = s.createObject("cam");
        // From z = -10, the point at z = 10 lies 20 units ahead and the one at z = -20 lies 10
        // units behind.
        g.transform().setPosition({0, 1, -10});
        cam = &g.addComponent<Camera>();
    });
    // Straight ahead (+z) lands in the middle, at its distance.
    expectNear(cam->worldToScreenPoint({0, 1, 10}), {400, 300, 20}, 1e-2f, "ahead");
    // +x is to the right and +y up on the screen (origin bottom-left).
    Vector3 right = cam->worldToScreenPoint({2, 1, 0});
    EXPECT_GT(right.x, 400.0f);
    EXPECT_NEAR(right.y, 300.0f, 1e-2f);
    Vector3 up = cam->worldToScreenPoint({0, 3, 0});
    EXPECT_GT(up.y, 300.0f);
    // Behind the camera: negative distance.
    EXPECT_LT(cam->worldToScreenPoint({0, 1, -20}).z, 0.0f);

    // Ray and screen point agree both ways, perspective and orthographic.
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        // A slanted view mixes all three axes, so a wrong sign or swapped axis cannot cancel out
        // as it might when looking straight ahead.
        cam->transform().setEulerAngles({20, 30, 0});
        const Vector3 world{3, -2, 15};
        Vector3 sp = cam->worldToScreenPoint(world);
        Ray r = cam->screenPointToRay(sp);
        Vector3 toPoint = world - r.origin;
        // Projects the point onto the ray to get the ray's nearest point to it. This needs a
        // direction of unit length.
        Vector3 closest = r.getPoint(Vector3::Dot(toPoint, r.direction));
        // The tolerance grows with the distance, since float errors do too: at about 25 units it
        // is about 0.05.
        expectNear(closest, world, 2e-3f * toPoint.magnitude(), ortho ? "ortho ray" : "ray");
        // The z of the screen point is its distance, which lets this call return the point itself
        // and not just its ray.
        expectNear(cam->screenToWorldPoint(sp), world, 2e-3f * toPoint.magnitude(),
                   ortho ? "ortho unproject" : "unproject");
    }
    cam->orthographic = false;

    // A viewport rectangle narrows the camera to part of the screen.
    cam->transform().setRotation(Quaternion::identity());
    // The right half of an 800-pixel screen spans 400 to 800, so its middle is at 600.
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_NEAR(cam->worldToScreenPoint({0, 1, 10}).x, 600.0f, 1e-2f);
}

TEST_F(SceneFixture, MainCameraIsTheEnabledTaggedOne) {
    Camera *a = nullptr, *b = nullptr;
    load([&](Scene& s) {
        // The untagged camera is created first, so picking simply the first one would fail the
        // check for b.
        a = &s.createObject("a").addComponent<Camera>();
        GameObject& gb = s.createObject("b");
        gb.setTag("MainCamera");
        b = &gb.addComponent<Camera>();
    });
    EXPECT_EQ(Camera::main(), b);
    b->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), a) << "falls back to an untagged screen camera";
    // One camera is out because its object is inactive, the other because its component is
    // disabled. Either is enough to exclude it, and with none left the answer is null.
    a->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(SceneFixture, MaterialCopyIsPerRendererAndRegistrationFollowsEnabledState) {
    auto shared = std::make_shared<Material>(Color::red());
    MeshRenderer *r1 = nullptr, *r2 = nullptr;
    load([&](Scene& s) {
        r1 = &s.createObject("one").addComponent<MeshRenderer>(MeshFactory::box(), shared);
        r2 = &s.createObject("two").addComponent<MeshRenderer>(MeshFactory::box(), shared);
    });
    // Asking for material() gives the renderer a copy of its own. Later calls return that same
    // copy, which is why the next line still reads 0.5.
    r1->material().mainTextureOffset.x += 0.5f;
    EXPECT_EQ(r1->material().mainTextureOffset.x, 0.5f);
    EXPECT_EQ(shared->mainTextureOffset.x, 0.0f) << "the shared material is untouched";
    EXPECT_EQ(r2->drawnMaterial(), shared.get());
    EXPECT_NE(r1->drawnMaterial(), shared.get());
    // The shared material stays reachable through r1 even though r1 no longer draws with it. Its
    // own copy was taken while the colour was still red.
    r1->sharedMaterial()->color = Color::green();  // editing the shared one reaches r2 only
    EXPECT_EQ(r2->drawnMaterial()->color, Color::green());
    EXPECT_EQ(r1->drawnMaterial()->color, Color::red());

    auto& world = scene->system<RenderWorld>();
    EXPECT_EQ(world.meshRenderers().size(), 2u);
    // Leaving the list takes effect at once and needs no frame.
    r1->gameObject().setActive(false);
    EXPECT_EQ(world.meshRenderers(), std::vector<MeshRenderer*>{r2});
    scene->destroy(r2->gameObject());
    // With a frame run first, the check does not depend on whether destroy() acts immediately.
    engine.frame(0.02f);
    EXPECT_TRUE(world.meshRenderers().empty());
}

TEST_F(SceneFixture, ParticlesFollowRateLifetimeAndSwitches) {
    ParticleSystem* ps = nullptr;
    load([&](Scene& s) {
        GameObject& g = s.createObject("smoke");
        g.transform().setEulerAngles({-90, 0, 0});  // forward points up
        ps = &g.addComponent<ParticleSystem>();
    });
    ps->emissionRate = 25.0f;
    ps->startLifetime = 2.0f;
    ps->startSpeed = 3.0f;
    // Without any spread the velocity must be exactly the forward direction times the speed, here
    // (0, 3, 0).
    ps->coneAngle = 0.0f;
    ps->startColor = Color(0.3f, 0.3f, 0.3f, 0.7f);
    ASSERT_TRUE(ps->isPlaying()) << "plays on awake";
    for (int i = 0; i < 50; ++i)
        ps->simulate(0.02f);
    // Each step of 0.02 s is due half a particle, so the fraction has to carry over between steps:
    // 50 steps give 25. None has died, as the oldest is at most 1 s old.
    EXPECT_EQ(ps->particleCount(), 25);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.velocity.y, 3.0f, 1e-3f) << "emitted along the object's forward";
        EXPECT_EQ(p.color, ps->startColor);
        EXPECT_GE(p.position.y, -1e-4f);
    }
    // Emission off: nothing new, the old ones die at the end of their lifetime.
    ps->emissionEnabled = false;
    // Even the oldest particle is still under its 2 s here. The step after this one takes the
    // newest, emitted at the end of the first second, past 2 s as well.
    ps->simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 25);
    ps->simulate(1.01f);
    EXPECT_EQ(ps->particleCount(), 0);
    // Stopped: no emission even with the module on; emit() still works; cap holds.
    ps->emissionEnabled = true;
    ps->stop();
    ps->simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->maxParticles = 10;
    // Of the 30 asked for, only as many are made as the cap allows.
    ps->emit(30);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->play();
    // Passing true also removes the particles that are still alive.
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    // Gravity pulls falling sand down.
    ps->gravityModifier = 1.0f;
    // With no starting speed the velocity comes from gravity alone: half a second at about 9.8
    // gives roughly -4.9, well below the limit checked.
    ps->startSpeed = 0.0f;
    ps->emit(1);
    ps->simulate(0.5f);
    EXPECT_LT(ps->particles()[0].velocity.y, -4.0f);
}

TEST_F(SceneFixture, LinePointsInLocalSpaceFollowTheObject) {
    LineRenderer* line = nullptr;
    load([&](Scene& s) {
        GameObject& g = s.createObject("beam");
        g.transform().setPosition({5, 0, 0});
        line = &g.addComponent<LineRenderer>();
    });
    line->setPositionCount(3);
    line->setPosition(0, {0, 0, 0});
    line->setPosition(1, {0, 1, 0});
    line->setPosition(2, {0, 2, 0});
    // By default the points are taken as world positions and the object's own position is ignored.
    EXPECT_EQ(line->worldPositions()[2], (Vector3{0, 2, 0}));
    // The stored points are not rewritten; only their reading changes, so (0, 2, 0) on an object
    // at x = 5 becomes (5, 2, 0).
    line->useWorldSpace = false;
    EXPECT_EQ(line->worldPositions()[2], (Vector3{5, 2, 0}));
}

TEST(NullRenderDevice, KeepsTheScreenSizeAndHasNoPixels) {
    NullRenderDevice device(640, 360);
    Scene scene("empty", 0);
    // An empty scene with no camera and nothing to draw must be accepted. Afterwards the static
    // screen size is that of the device.
    device.renderFrame(scene, UiDrawList{});
    EXPECT_EQ(Camera::screenWidth(), 640);
    EXPECT_EQ(Camera::screenHeight(), 360);
    std::vector<uint8_t> px;
    int w = 1, h = 1;
    EXPECT_FALSE(device.readPixels(px, w, h));
    EXPECT_FALSE(device.saveScreenshot("/nonexistent/never.png"));
    EXPECT_TRUE(device.headless());
}
