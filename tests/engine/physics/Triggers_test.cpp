#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"

using namespace sw;
using sw::test::PhysicsFixture;

namespace {

// Records the physics call-backs it receives, with the step they came in.
struct Probe : Component {
    struct Call {
        std::string kind;
        Collider* other;
        int step;
    };
    std::vector<Call>* log = nullptr;
    int* stepNo = nullptr;
    std::function<void(const std::string&, Collider&)> react;

    void note(const char* kind, Collider& other) {
        log->push_back({kind, &other, *stepNo});
        if (react)
            react(kind, other);
    }
    void onTriggerEnter(Collider& o) override { note("enter", o); }
    void onTriggerStay(Collider& o) override { note("stay", o); }
    void onTriggerExit(Collider& o) override { note("exit", o); }
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        note("collision", *c.collider);
    }
    std::vector<Collision> collisions;

    int count(const std::string& kind) const {
        int n = 0;
        for (auto& c : *log)
            n += c.kind == kind;
        return n;
    }
};

struct Triggers : PhysicsFixture {
    std::vector<Probe::Call> zoneLog, bodyLog;
    int stepNo = 0;

    Probe& probe(GameObject& go, std::vector<Probe::Call>& log) {
        auto& p = go.addComponent<Probe>();
        p.log = &log;
        p.stepNo = &stepNo;
        return p;
    }
    void stepCounted(int n) {
        for (int i = 0; i < n; ++i) {
            ++stepNo;
            step();
        }
    }
    // A 2 m trigger cube at the origin and a 1 m body sliding through it along x at 5 m/s.
    GameObject* zone = nullptr;
    GameObject* mover = nullptr;
    void crossing() {
        zone = &box("zone", {0, 0, 0}, {2, 2, 2});
        zone->getComponent<BoxCollider>()->setIsTrigger(true);
        mover = &box("mover", {-4, 0, 0}, {1, 1, 1}, 1.0f);
        auto* rb = mover->getComponent<RigidBody>();
        rb->setUseGravity(false);
        rb->setDrag(0.0f);
        rb->setVelocity({5, 0, 0});
    }
};

}  // namespace

// The cube overlaps while |x| < 1.5 m. Steps whose end position is within 2 cm of that
// boundary may go either way (collision margins); all others must agree with the geometry.
TEST_F(Triggers, BodyCrossingTriggerGetsOneEnterStaysWhileOverlappingAndOneExit) {
    crossing();
    probe(*zone, zoneLog);
    probe(*mover, bodyLog);
    std::vector<float> xs(1, -4.0f);
    for (int i = 0; i < 80; ++i) {
        stepCounted(1);
        xs.push_back(mover->transform().position().x);
    }
    Probe& z = *zone->getComponent<Probe>();
    EXPECT_EQ(z.count("enter"), 1);
    EXPECT_EQ(z.count("exit"), 1);
    int firstStay = -1, lastStay = -1;
    for (auto& c : zoneLog) {
        EXPECT_EQ(c.other, mover->getComponent<BoxCollider>());
        if (c.kind == "stay") {
            if (firstStay < 0)
                firstStay = c.step;
            lastStay = c.step;
        }
    }
    for (int s = 1; s <= 80; ++s) {
        bool stayed = false;
        for (auto& c : zoneLog)
            stayed |= c.kind == "stay" && c.step == s;
        float d = std::fabs(xs[s]) - 1.5f;
        if (d < -0.02f) {
            EXPECT_TRUE(stayed) << "step " << s << " x " << xs[s];
        } else if (d > 0.02f) {
            EXPECT_FALSE(stayed) << "step " << s << " x " << xs[s];
        }
    }
    EXPECT_EQ(lastStay - firstStay + 1, z.count("stay"));  // one run of consecutive steps
    for (auto& c : zoneLog) {
        if (c.kind == "enter") {
            EXPECT_EQ(c.step, firstStay);
        } else if (c.kind == "exit") {
            EXPECT_EQ(c.step, lastStay + 1);
        }
    }
    // The body's side hears the same story about the zone.
    EXPECT_EQ(mover->getComponent<Probe>()->count("enter"), 1);
    EXPECT_EQ(mover->getComponent<Probe>()->count("exit"), 1);
    EXPECT_EQ(mover->getComponent<Probe>()->count("stay"), z.count("stay"));
    // A trigger pushes nothing.
    EXPECT_NEAR(mover->getComponent<RigidBody>()->velocity().x, 5.0f, 1e-3f);
}

// Call-backs may deactivate or destroy either side; deactivation inside a trigger is an exit.
TEST_F(Triggers, DeactivationAndDestructionDuringCallbacksAreSafe) {
    crossing();
    auto& zp = probe(*zone, zoneLog);
    probe(*mover, bodyLog);
    GameObject* m = mover;
    zp.react = [&](const std::string& kind, Collider&) {
        if (kind == "stay" && stepNo == 30)
            m->setActive(false);
    };
    stepCounted(35);  // the body enters at step 26
    EXPECT_EQ(zp.count("enter"), 1);
    ASSERT_EQ(zp.count("exit"), 1);
    EXPECT_EQ(zoneLog.back().kind, "exit");
    EXPECT_EQ(zoneLog.back().step, 31);
    // The deactivated side is told too, so it can tidy up.
    EXPECT_EQ(bodyLog.back().kind, "exit");

    // Back in: a new enter; then the zone destroys the body from inside its call-back.
    m->setActive(true);
    zp.react = [&](const std::string& kind, Collider& other) {
        if (kind == "enter")
            scene.destroy(other.gameObject());
    };
    stepCounted(1);
    EXPECT_EQ(zp.count("enter"), 2);
    stepCounted(5);
    EXPECT_EQ(scene.find("mover"), nullptr);
    EXPECT_EQ(zp.count("enter"), 2);
}

// Toggling isTrigger at run time: a trigger floor lets a ball through, a solid one holds it.
TEST_F(Triggers, IsTriggerSwitchesAtRunTime) {
    GameObject& floor = box("floor", {0, 0, 0}, {10, 1, 10});
    floor.getComponent<BoxCollider>()->setIsTrigger(true);
    GameObject& ball = scene.createObject("ball");
    ball.transform().setPosition({0, 2, 0});
    ball.addComponent<SphereCollider>(0.5f);
    ball.addComponent<RigidBody>();
    step(40);
    EXPECT_LT(ball.transform().position().y, 0.0f);  // fell into it
    ball.transform().setPosition({0, 3, 0});
    ball.getComponent<RigidBody>()->setVelocity({});
    floor.getComponent<BoxCollider>()->setIsTrigger(false);
    step(100);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.03f);
}

// A box landing on a static floor reports one collision enter to both sides, with the contact
// on the floor's top face and the impact speed as relative velocity.
TEST_F(Triggers, LandingReportsOneCollisionEnterToEachSide) {
    GameObject& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& b = box("box", {0, 2.5f, 0}, {1, 1, 1}, 5.0f);
    probe(floor, zoneLog);
    probe(b, bodyLog);
    stepCounted(150);
    Probe& fp = *floor.getComponent<Probe>();
    Probe& bp = *b.getComponent<Probe>();
    ASSERT_EQ(fp.count("collision"), 1);
    ASSERT_EQ(bp.count("collision"), 1);
    const Collision& c = bp.collisions[0];
    EXPECT_EQ(c.collider, floor.getComponent<BoxCollider>());
    EXPECT_EQ(c.gameObject, &floor);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_GT(c.contacts[0].normal.y, 0.9f);  // from the floor towards the box
    // Fell 2 m: about 6.3 m/s at impact.
    EXPECT_NEAR(c.relativeVelocity.magnitude(), std::sqrt(2 * 9.81f * 2.0f), 0.4f);
    EXPECT_EQ(fp.collisions[0].rigidbody, b.getComponent<RigidBody>());
    EXPECT_LT(fp.collisions[0].contacts[0].normal.y, -0.9f);
}

// A trigger on a child of a body (a bucket's volume on an arm) pushed into the terrain reports
// the terrain, to the child's components and to the body's; solid colliders on children report
// their contacts to the body's object too.
TEST_F(Triggers, ChildCollidersReportToTheirObjectAndTheirBody) {
    GameObject& ground = terrain(33, {32, 10, 32}, [](int, int) { return 0.5f; });
    GameObject& machine = scene.createObject("machine");
    machine.transform().setPosition({16, 8, 16});
    auto& rb = machine.addComponent<RigidBody>();
    rb.setIsKinematic(true);
    GameObject& bucket = scene.createObject("bucket", &machine);
    bucket.transform().setLocalPosition({2, 0, 0});
    bucket.addComponent<BoxCollider>(Vector3(1, 1, 1)).setIsTrigger(true);
    probe(bucket, zoneLog);
    probe(machine, bodyLog);
    stepCounted(3);
    EXPECT_TRUE(zoneLog.empty());
    machine.transform().setPosition({16, 5.2f, 16});  // bucket's bottom 0.3 m into the ground
    stepCounted(2);
    ASSERT_GE(bucket.getComponent<Probe>()->count("enter"), 1);
    EXPECT_EQ(zoneLog[0].other, ground.getComponent<TerrainCollider>());
    EXPECT_EQ(zoneLog[0].other->gameObject().tag(), "terrain");
    EXPECT_EQ(machine.getComponent<Probe>()->count("enter"), 1);
    // Out again: one exit on both.
    machine.transform().setPosition({16, 8, 16});
    stepCounted(2);
    EXPECT_EQ(bucket.getComponent<Probe>()->count("exit"), 1);
    EXPECT_EQ(machine.getComponent<Probe>()->count("exit"), 1);

    // A dynamic body whose only collider is on a child lands on the terrain.
    GameObject& crate = scene.createObject("crate");
    crate.transform().setPosition({8, 7, 8});
    GameObject& shell = scene.createObject("shell", &crate);
    shell.addComponent<BoxCollider>(Vector3(1, 1, 1));
    crate.addComponent<RigidBody>();
    std::vector<Probe::Call> crateLog;
    probe(crate, crateLog);
    stepCounted(100);
    EXPECT_NEAR(crate.transform().position().y, 5.5f, 0.03f);
    EXPECT_EQ(crate.getComponent<Probe>()->count("collision"), 1);
    EXPECT_EQ(crate.getComponent<Probe>()->collisions[0].collider,
              ground.getComponent<TerrainCollider>());
}

// Static colliders are only tested against bodies that are awake, or in the step after the
// static one came or moved: a zone or a wall placed or moved onto a sleeping body must still
// report it, and a sleeping body keeps its stays.
TEST_F(Triggers, ZonesAndWallsPlacedOrMovedOntoASleepingBodyReportIt) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = box("crate", {0, 0.5f, 0}, {1, 1, 1}, 10.0f);
    stepCounted(60);
    auto* rb = crate.getComponent<RigidBody>();
    rb->sleep();
    stepCounted(2);
    ASSERT_TRUE(rb->isSleeping());

    zone = &box("zone", {8, 1, 0}, {2, 2, 2});
    zone->getComponent<BoxCollider>()->setIsTrigger(true);
    Probe& z = probe(*zone, zoneLog);
    stepCounted(3);
    EXPECT_EQ(z.count("enter"), 0);

    zone->transform().setPosition({0, 1, 0});
    stepCounted(5);
    EXPECT_EQ(z.count("enter"), 1);
    EXPECT_EQ(z.count("stay"), 5);
    EXPECT_TRUE(rb->isSleeping());  // a trigger wakes nothing

    zone->transform().setPosition({0, 1, 8});
    stepCounted(2);
    EXPECT_EQ(z.count("exit"), 1);

    std::vector<Probe::Call> placedLog;
    GameObject& placed = box("placed", {0, 1, 0}, {2, 2, 2});
    placed.getComponent<BoxCollider>()->setIsTrigger(true);
    Probe& p = probe(placed, placedLog);
    stepCounted(2);
    EXPECT_EQ(p.count("enter"), 1);
    EXPECT_EQ(p.count("stay"), 2);
    placed.getComponent<BoxCollider>()->setEnabled(false);
    stepCounted(2);

    // A wall slid against the crate's side touches it: one collision enter on each side, also
    // when the wall came asleep and then moved, and also for a wall built against it.
    std::vector<Probe::Call> wallLog, crateLog;
    GameObject& wall = box("wall", {3, 0.5f, 0}, {1, 1, 4});
    Probe& w = probe(wall, wallLog);
    Probe& c = probe(crate, crateLog);
    stepCounted(3);
    EXPECT_EQ(w.count("collision"), 0);
    wall.transform().setPosition({0.995f, 0.5f, 0});
    stepCounted(3);
    EXPECT_EQ(w.count("collision"), 1);
    EXPECT_EQ(c.count("collision"), 1);

    std::vector<Probe::Call> builtLog;
    GameObject& built = box("built", {-0.995f, 0.5f, 0}, {1, 1, 4});
    Probe& b = probe(built, builtLog);
    stepCounted(3);
    EXPECT_EQ(b.count("collision"), 1);
}
