#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"

using namespace sw;
using sw::test::PhysicsFixture;

namespace {

struct Bodies : PhysicsFixture {
    // A 1 m box of 2 kg floating without gravity.
    RigidBody& floating(Vector3 at = {}) {
        GameObject& go = box("b", at, {1, 1, 1}, 2.0f);
        auto* rb = go.getComponent<RigidBody>();
        rb->setUseGravity(false);
        rb->setAngularDrag(0.0f);
        return *rb;
    }
};

}  // namespace

// One step of each force mode on a 2 kg body; velocities within 1e-4.
TEST_F(Bodies, ForceModesChangeVelocityAsDefined) {
    struct Case {
        ForceMode mode;
        float expectedVx;  // after one 0.02 s step of addForce((1, 0, 0))
    } cases[] = {{ForceMode::Force, 0.02f / 2.0f},
                 {ForceMode::Acceleration, 0.02f},
                 {ForceMode::Impulse, 0.5f},
                 {ForceMode::VelocityChange, 1.0f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        RigidBody& rb = floating({x, 0, 0});
        x += 10.0f;
        rb.addForce({1, 0, 0}, c.mode);
        step();
        EXPECT_NEAR(rb.velocity().x, c.expectedVx, 1e-4f) << int(c.mode);
        EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
    }
}

TEST_F(Bodies, CenterOfMassDecidesWhetherAForceTurnsTheBody) {
    RigidBody& rb = floating();
    rb.setCenterOfMass({0, 1, 0});
    EXPECT_NEAR(rb.worldCenterOfMass().y, 1.0f, 1e-6f);
    rb.addForceAtPosition({10, 0, 0}, rb.worldCenterOfMass(), ForceMode::Impulse);
    step();
    EXPECT_LT(rb.angularVelocity().magnitude(), 1e-5f);
    rb.addForceAtPosition({10, 0, 0}, rb.transform().position(), ForceMode::Impulse);
    step();
    EXPECT_GT(rb.angularVelocity().magnitude(), 0.5f);

    // By default the centre is that of the colliders, children included.
    GameObject& two = scene.createObject("two");
    two.transform().setPosition({0, 20, 0});
    two.addComponent<BoxCollider>(Vector3(1, 1, 1));
    GameObject& kid = scene.createObject("kid", &two);
    kid.transform().setLocalPosition({2, 0, 0});
    kid.addComponent<BoxCollider>(Vector3(1, 1, 1));
    auto& b2 = two.addComponent<RigidBody>();
    EXPECT_NEAR(b2.centerOfMass().x, 1.0f, 1e-5f);
    // The child's collider belongs to the body: ray hits report it with the body.
    RaycastHit hit;
    ASSERT_TRUE(world->raycast({2, 30, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, kid.getComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, &b2);
    EXPECT_NEAR(hit.point.y, 20.5f, 1e-4f);
}

// Locks: pushed diagonally, a body locked on z moves in x and y only; locked on all it does not
// move or turn even when hit by a heavy box.
TEST_F(Bodies, PositionAndRotationLocksHoldUnderPushes) {
    struct Case {
        RigidbodyConstraints locks;
        bool movesX, movesY, movesZ;
    } cases[] = {{RigidbodyConstraints::None, true, true, true},
                 {RigidbodyConstraints::FreezePositionZ, true, true, false},
                 {RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation,
                  false, true, true},
                 {RigidbodyConstraints::FreezeAll, false, false, false}};
    float x = 0.0f;
    for (const Case& c : cases) {
        RigidBody& rb = floating({x, 0, 0});
        x += 20.0f;
        rb.setConstraints(c.locks);
        Vector3 start = rb.transform().position();
        rb.addForceAtPosition({3, 3, 3}, start + Vector3(0.5f, 0.5f, 0), ForceMode::Impulse);
        rb.setVelocity(rb.velocity() + Vector3(0, 0, 1));  // also a direct velocity write
        step(25);
        Vector3 d = rb.transform().position() - start;
        EXPECT_EQ(std::fabs(d.x) > 0.1f, c.movesX) << uint32_t(c.locks);
        EXPECT_EQ(std::fabs(d.y) > 0.1f, c.movesY) << uint32_t(c.locks);
        EXPECT_EQ(std::fabs(d.z) > 0.1f, c.movesZ) << uint32_t(c.locks);
        if (!c.movesX) {
            EXPECT_NEAR(d.x, 0.0f, 1e-4f);
        }
        if (!c.movesZ) {
            EXPECT_NEAR(d.z, 0.0f, 1e-4f);
        }
    }

    // A heavy box slides into a body locked on all axes.
    RigidBody& held = floating({0, 0, 50});
    held.setConstraints(RigidbodyConstraints::FreezeAll);
    RigidBody& ram = floating({-3, 0, 50});
    ram.setMass(500.0f);
    ram.setVelocity({4, 0, 0});
    Quaternion r0 = held.transform().rotation();
    step(100);
    EXPECT_LT(Vector3::Distance(held.transform().position(), {0, 0, 50}), 1e-3f);
    EXPECT_LT(Quaternion::Angle(held.transform().rotation(), r0), 0.01f);
    EXPECT_LT(ram.transform().position().x, -0.9f);  // stopped by it

    // Unlocking frees it again.
    held.setConstraints(RigidbodyConstraints::None);
    held.addForce({0, 5, 0}, ForceMode::VelocityChange);
    step(10);
    EXPECT_GT(held.transform().position().y, 0.5f);
}

TEST_F(Bodies, KinematicSwitchingTeleportsAndSleep) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& go = box("b", {0, 5, 0}, {1, 1, 1}, 3.0f);
    auto& rb = *go.getComponent<RigidBody>();
    step(10);
    float fallen = go.transform().position().y;
    EXPECT_LT(fallen, 4.9f);
    rb.setIsKinematic(true);  // held where it is, immune to gravity
    step(20);
    EXPECT_NEAR(go.transform().position().y, fallen, 1e-5f);
    go.transform().setPosition({3, 3, 0});  // moved by game code
    step(5);
    EXPECT_EQ(go.transform().position(), Vector3(3, 3, 0));
    rb.setIsKinematic(false);
    step(100);
    EXPECT_NEAR(go.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(go.transform().position().x, 3.0f, 0.05f);
    // At rest it goes to sleep; a push wakes it.
    step(150);
    EXPECT_TRUE(rb.isSleeping());
    rb.addForce({0, 4, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb.isSleeping());
    step(5);
    EXPECT_GT(go.transform().position().y, 0.6f);

    // A dynamic body teleported by its Transform continues from there.
    go.transform().setPosition({-5, 10, 0});
    step();
    EXPECT_NEAR(go.transform().position().x, -5.0f, 1e-3f);
    EXPECT_GT(go.transform().position().y, 9.5f);
}

// A collider on a child of a body (through a mount, as a machine's boom hangs on its frame)
// rides with the body while it drives, and moves on it when the mount moves: rays find the
// child where its Transform puts it, in both cases, and nowhere else.
TEST_F(Bodies, ChildColliderRidesWithItsBodyAndMovesOnIt) {
    RigidBody& cart = floating();
    cart.setVelocity({1, 0, 0});
    GameObject& mount = scene.createObject("mount", &cart.gameObject());
    GameObject& arm = scene.createObject("arm", &mount);
    arm.transform().setLocalPosition({0, 0, 3});
    auto& armBox = arm.addComponent<BoxCollider>(Vector3{1, 1, 1});
    auto topAt = [&](Vector3 p, RaycastHit& hit) {
        return world->raycast(p + Vector3{0, 5, 0}, Vector3::down(), hit, 10.0f);
    };
    const struct {
        const char* what;
        Vector3 mountPosition;
        float mountYaw;
    } moves[] = {{"carried", {0, 0, 0}, 0},
                 {"mount shifted", {0, 0, -6}, 0},
                 {"mount turned", {0, 0, 0}, 90},
                 {"carried again", {0, 0, 0}, 90}};
    Vector3 previous = arm.transform().position();
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        mount.transform().setLocalPosition(m.mountPosition);
        mount.transform().setLocalRotation(Quaternion::Euler(0, m.mountYaw, 0));
        step(25);
        Vector3 at = arm.transform().position();
        ASSERT_GT(Vector3::Distance(at, previous), 0.4f) << "the arm did not move";
        RaycastHit hit;
        ASSERT_TRUE(topAt(at, hit));
        EXPECT_EQ(hit.collider, &armBox);
        EXPECT_NEAR(hit.point.y, at.y + 0.5f, 1e-3f);
        // The cart has moved on by 0.5 m along x: the old centre's trailing edge is left.
        EXPECT_FALSE(topAt(previous - Vector3{0.45f, 0, 0}, hit) && hit.collider == &armBox)
            << "the arm is still found where it was";
        previous = at;
    }
}

// A kinematic body moved by its Transform pushes dynamic ones.
TEST_F(Bodies, KinematicMovePushesDynamicBodies) {
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& pusher = box("pusher", {-3, 1, 0}, {1, 2, 4}, 100.0f);
    pusher.getComponent<RigidBody>()->setIsKinematic(true);
    GameObject& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1}, 10.0f);
    step(10);
    for (int i = 0; i < 100; ++i) {
        pusher.transform().setPosition({-3.0f + 0.04f * float(i), 1, 0});
        step();
    }
    EXPECT_GT(crate.transform().position().x, 0.5f);
}

// The engine's frame loop steps the world: a body falls under gravity by frames of game time,
// and stands still while the time scale is 0.
TEST(PhysicsInEngine, FramesStepTheWorldOnFixedSteps) {
    Engine engine;
    GameObject* ball = nullptr;
    engine.scenes().registerScene(0, "Fall", [&](Scene& s) {
        ball = &s.createObject("ball");
        ball->transform().setPosition({0, 100, 0});
        ball->addComponent<SphereCollider>(0.5f);
        ball->addComponent<RigidBody>();
    });
    engine.scenes().loadSceneNow(0);
    engine.runFrames(50, 0.02f);  // 1 s
    EXPECT_NEAR(ball->transform().position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(ball->getComponent<RigidBody>()->velocity().y, -9.81f, 0.05f);
    Time::setTimeScale(0.0f);
    float y = ball->transform().position().y;
    engine.runFrames(10, 0.02f);
    EXPECT_EQ(ball->transform().position().y, y);
    Time::setTimeScale(1.0f);
}
