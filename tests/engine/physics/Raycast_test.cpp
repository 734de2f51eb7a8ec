#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace sw;
using sw::test::PhysicsFixture;

namespace {

// Along +x from the origin: a trigger at x = 5, a sphere at 10 (layer 8), a capsule at 15, a
// convex wedge at 20 (its slope crosses the ray at x = 20) and a box at 25.
struct Rays : PhysicsFixture {
    GameObject *trigger, *sphere, *capsule, *wedge, *wall;
    void SetUp() override {
        PhysicsFixture::SetUp();
        trigger = &box("trigger", {5, 0, 0}, {1, 1, 1});
        trigger->getComponent<BoxCollider>()->setIsTrigger(true);
        sphere = &scene.createObject("sphere");
        sphere->transform().setPosition({10, 0, 0});
        sphere->addComponent<SphereCollider>(1.0f);
        sphere->setLayer(8);
        capsule = &scene.createObject("capsule");
        capsule->transform().setPosition({15, 0, 0});
        capsule->addComponent<CapsuleCollider>(0.5f, 3.0f, 1);
        wedge = &scene.createObject("wedge");
        wedge->transform().setPosition({20, 0, 0});
        wedge->addComponent<MeshCollider>(std::vector<Vector3>{
            {-1, -1, -1}, {-1, -1, 1}, {1, -1, -1}, {1, -1, 1}, {1, 1, -1}, {1, 1, 1}});
        wall = &box("wall", {25, 0, 0}, {1, 4, 4});
    }
};

}  // namespace

// Hit distances within 2 mm (2 cm for the convex hull, whose collision margin pads it).
TEST_F(Rays, ClosestHitHonoursMaskTriggersAndDistance) {
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    } cases[] = {
        {kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, kInfinity, "trigger", 4.5f},
        {kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, kInfinity, "sphere", 9.0f},
        {~(1 << 8), QueryTriggerInteraction::Ignore, kInfinity, "capsule", 14.5f},
        {~(1 << 8), QueryTriggerInteraction::Ignore, 14.0f, nullptr, 0.0f},
        {1 << 0, QueryTriggerInteraction::Ignore, kInfinity, "capsule", 14.5f},
        {1 << 8, QueryTriggerInteraction::Collide, 1000.0f, "sphere", 9.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = world->raycast({0, 0, 0}, {2, 0, 0}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(got, c.expected != nullptr) << c.mask << " " << c.maxDistance;
        if (!got)
            continue;
        EXPECT_EQ(hit.gameObject->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 0.002f) << c.expected;
        EXPECT_NEAR(hit.point.x, c.distance, 0.002f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    }
    // Triggers can be left out for every query.
    world->queriesHitTriggers = false;
    RaycastHit hit;
    ASSERT_TRUE(world->raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject, sphere);
}

TEST_F(Rays, RaycastAllReportsEveryColliderNearestFirst) {
    auto hits = world->raycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 5u);
    const char* order[] = {"trigger", "sphere", "capsule", "wedge", "wall"};
    const float at[] = {4.5f, 9.0f, 14.5f, 20.0f, 24.5f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hits[i].gameObject->name(), order[i]);
        EXPECT_NEAR(hits[i].distance, at[i], 0.02f);
    }
    // Nothing behind the origin; a ray pointing nowhere hits nothing.
    EXPECT_TRUE(world->raycastAll({0, 0, 0}, {-1, 0, 0}).empty());
    EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(Rays, RayStartingInsideAColliderSkipsIt) {
    RaycastHit hit;
    ASSERT_TRUE(world->raycast({10, 0, 0}, {1, 0, 0}, hit, kInfinity, kAllLayers));
    EXPECT_EQ(hit.gameObject, capsule);
    // Moved colliders are found at their new place without a step.
    wall->transform().setPosition({0, 0, 30});
    ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_NEAR(hit.distance, 28.0f, 0.002f);  // its 4 m depth along z
    // Disabled colliders are not hit.
    wall->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// The nearest-hit query that the wheels use: a body's own colliders (both of its compound's
// boxes) are left out when it is excluded, the hit is the first of the full list's otherwise,
// and a miss leaves the hit record as it was.
TEST_F(Rays, NearestHitSkipsAnExcludedBodyAndMatchesTheFullList) {
    GameObject& cart = box("cart", {2, 0, 0}, {0.5f, 1, 1}, 50.0f);
    GameObject& rear = scene.createObject("cartRear", &cart);
    rear.transform().setLocalPosition({1, 0, 0});
    rear.addComponent<BoxCollider>(Vector3(0.5f, 1, 1));
    const RigidBody* own = cart.getComponent<RigidBody>();
    struct Case {
        const RigidBody* exclude;
        Vector3 origin;
        const char* expected;  // nullptr: no hit
    } cases[] = {
        {nullptr, {0, 0, 0}, "cart"},        {own, {0, 0, 0}, "sphere"},
        {nullptr, {2.5f, 0, 0}, "cartRear"},  // starts between the cart's two boxes
        {own, {2.5f, 0, 0}, "sphere"},       {nullptr, {0, 5, 0}, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        hit.distance = -1.0f;
        bool got = world->rayNearest(c.origin, {1, 0, 0}, kInfinity, kDefaultRaycastLayers,
                                     QueryTriggerInteraction::Ignore, c.exclude, hit);
        auto all = world->rayQuery(c.origin, {1, 0, 0}, kInfinity, kDefaultRaycastLayers,
                                   QueryTriggerInteraction::Ignore, c.exclude, true);
        ASSERT_EQ(got, c.expected != nullptr) << c.origin.x << " " << c.origin.y;
        if (!got) {
            EXPECT_EQ(hit.distance, -1.0f);
            EXPECT_TRUE(all.empty());
            continue;
        }
        EXPECT_EQ(hit.gameObject->name(), c.expected);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(hit.collider, all.front().collider);
        EXPECT_EQ(hit.distance, all.front().distance);
        EXPECT_EQ(hit.point, all.front().point);
        EXPECT_EQ(hit.normal, all.front().normal);
        EXPECT_EQ(hit.rigidbody, all.front().rigidbody);
    }
}
