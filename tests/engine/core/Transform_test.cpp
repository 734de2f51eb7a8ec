/*
 * Checks the conventions for rotation, parent and child poses, and random numbers against values
 * worked out by hand. Positive yaw turns forward to right, and positive pitch turns forward to
 * down. Transforms belong to objects in a scene, so those tests start an engine with an empty one.
 * Poses are compared within a tolerance because of float rounding, while seeded random values must
 * match exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

using namespace sw;

namespace {

void expectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // z 90 takes right to up; then x 90 takes up to forward; then y 90 takes forward to right.
    Quaternion q = Quaternion::Euler(90, 90, 90);
    expectNear(q * Vector3::right(), Vector3::right());
    expectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    expectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    expectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Quaternion, EulerReadBackLiesInRangeAndRoundTrips) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},   {{-10, 0, 0}, {350, 0, 0}},     {{30, -45, 370}, {30, 315, 10}},
        {{0, 720, 0}, {0, 0, 0}}, {{45, 200, 15}, {45, 200, 15}},
    };
    // Read-back brings each angle into one turn: -45 becomes 315, 370 becomes 10 and 720 becomes
    // 0.
    for (auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper bound is strict: a tiny negative angle that wraps and rounds to exactly
            // 360 fails here.
            EXPECT_LT(e[i], 360.0f);
        }
        expectNear(e, c.out, 2e-3f);
    }
    Random::initState(7);
    for (int i = 0; i < 200; ++i) {
        // Pitch stays clear of 90 degrees either way, where yaw and roll turn about the same axis
        // and cannot be told apart. The other two cover more than a full turn in both directions.
        Vector3 in{Random::range(-85.0f, 85.0f), Random::range(-400.0f, 400.0f),
                   Random::range(-400.0f, 400.0f)};
        Quaternion q = Quaternion::Euler(in);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        // Compares the rotations and not the angles, since -400 rightly reads back as 320.
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << in;
    }
}

TEST(Transform, HierarchyComposesAndReparentingKeepsWorldPose) {
    Engine engine;
    engine.scenes().registerScene(0, "T", [](Scene&) {});
    engine.scenes().loadSceneNow(0);
    Scene& s = *engine.scenes().activeScene();
    GameObject& parent = s.createObject("p");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = s.createObject("c", &parent);
    child.transform().setLocalPosition({0, 0, 1});
    // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then
    // moved by the parent's 10 along x.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), Vector3::right());
    expectNear(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // Directions ignore scale: the result keeps length 1 although the parent's scale is 2.
    expectNear(parent.transform().transformDirection(Vector3::forward()), Vector3::right());
    expectNear(parent.transform().inverseTransformDirection(Vector3::right()), Vector3::forward());

    uint64_t v = child.transform().version();
    parent.transform().translate({0, 1, 0}, Space::World);
    EXPECT_GT(child.transform().version(), v);  // an ancestor's move shows in the child

    child.transform().setParent(nullptr);
    // Leaving the parent turns the world pose into the local one. The y of 1 comes from the
    // parent's move above, and the scale of 2 is what the child had inherited.
    expectNear(child.transform().position(), {12, 1, 0});
    expectNear(child.transform().localScale(), {2, 2, 2});
}

// World poses are remembered between changes: every change along the chain (a grandparent's
// turn, a reparenting, a move back to an earlier pose) must show in a pose read just before.
TEST(Transform, WorldPoseFollowsEveryChangeAlongTheChain) {
    Engine engine;
    engine.scenes().registerScene(0, "T", [](Scene&) {});
    engine.scenes().loadSceneNow(0);
    Scene& s = *engine.scenes().activeScene();
    Transform& a = s.createObject("a").transform();
    Transform& b = s.createObject("b", &a.gameObject()).transform();
    Transform& c = s.createObject("c", &b.gameObject()).transform();
    Transform& other = s.createObject("other").transform();
    b.setLocalPosition({0, 0, 2});
    c.setLocalPosition({0, 0, 1});
    // Reading here matters: it leaves a remembered pose that the turn below must make out of date.
    expectNear(c.position(), {0, 0, 3});
    expectNear(c.forward(), Vector3::forward());

    a.setRotation(Quaternion::Euler(0, 90, 0));  // the grandparent turns
    // The whole arm of 2 + 1 along z swings round to x.
    expectNear(c.position(), {3, 0, 0});
    expectNear(c.forward(), Vector3::right());
    uint64_t turned = c.version();

    b.setLocalRotation(Quaternion::Euler(0, -90, 0));  // the parent turns back
    expectNear(c.forward(), Vector3::forward());
    // b stays at (2, 0, 0), but its world turn is now 90 - 90 = 0, so c lies 1 further along z.
    expectNear(c.position(), {2, 0, 1});

    other.setPosition({5, 0, 0});
    other.setRotation(Quaternion::Euler(0, 180, 0));
    b.setParent(&other, false);  // the same local pose under another parent
    // b's local (0, 0, 2) turned by 180 puts it at (5, 0, -2). Its world yaw is 180 - 90 = 90, so
    // c's offset of 1 points along x.
    expectNear(c.position(), {6, 0, -2});
    expectNear(c.forward(), Vector3::right());
    EXPECT_NE(c.version(), turned);

    a.setRotation(Quaternion::identity());  // the old chain no longer moves it
    expectNear(c.position(), {6, 0, -2});
}

TEST(Transform, RotateLookAtAndRotateAround) {
    Engine engine;
    engine.scenes().registerScene(0, "T", [](Scene&) {});
    engine.scenes().loadSceneNow(0);
    Transform& t = engine.scenes().activeScene()->createObject("t").transform();
    t.rotate({0, 90, 0});
    t.rotate(Vector3::right(), 90, Space::Self);  // pitch about its own right (world -z)
    expectNear(t.forward(), Vector3::down());
    t.setRotation(Quaternion::identity());
    t.rotate(Vector3::up(), 90, Space::World);
    expectNear(t.forward(), Vector3::right());

    t.setPosition({0, 0, 0});
    t.lookAt(Vector3{0, 0, -5});
    expectNear(t.forward(), Vector3::back());
    expectNear(t.up(), Vector3::up());

    t.setPosition({1, 0, 0});
    t.setRotation(Quaternion::identity());
    t.rotateAround(Vector3::zero(), Vector3::up(), 90);
    // The turn about the origin carries the position from +x to -z, and the object's own rotation
    // turns with it.
    expectNear(t.position(), {0, 0, -1});
    expectNear(t.forward(), Vector3::right());
}

TEST(Random, RangesBehaveAsGamesExpect) {
    Random::initState(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);  // the int range excludes max
        // Bounds alone would pass if 0 never came up, so the test also wants to see the lowest
        // value drawn.
        sawMin |= v == 0;
        float f = Random::range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty int range has no value below max to give, and returns min.
    EXPECT_EQ(Random::range(5, 5), 5);
    Random::initState(9);
    float a = Random::value();
    Random::initState(9);
    EXPECT_EQ(Random::value(), a);  // seeded runs repeat
}
