#include <cmath>

#include "PhysicsFixture.h"

using namespace sw;
using sw::test::PhysicsFixture;

namespace {

struct TerrainCollision : PhysicsFixture {
    GameObject* ground = nullptr;
    std::shared_ptr<TerrainData> data;

    // 64 m square, 20 m high, 0.5 m between samples.
    void flat(float fraction) {
        ground = &terrain(129, {64, 20, 64}, [=](int, int) { return fraction; });
        data = ground->getComponent<Terrain>()->terrainData();
    }
    void bumpy() {
        ground = &terrain(129, {64, 20, 64}, [](int c, int r) {
            return 0.4f + 0.05f * std::sin(c * 0.3f) + 0.04f * std::cos(r * 0.45f) +
                   0.002f * float((c * 7 + r * 13) % 11);
        });
        data = ground->getComponent<Terrain>()->terrainData();
    }
};

}  // namespace

// Tolerances: resting height within 3 cm (Bullet keeps a small collision margin), speed at
// rest below 5 cm/s.
TEST_F(TerrainCollision, DroppedBoxRestsOnSurfaceAndFollowsLoweredRegion) {
    flat(0.5f);  // 10 m
    GameObject& b = box("box", {32.2f, 12, 31.9f}, {1, 1, 1}, 10.0f);
    step(150);
    EXPECT_NEAR(b.transform().position().y, 10.5f, 0.03f);
    EXPECT_LT(b.getComponent<RigidBody>()->velocity().magnitude(), 0.05f);
    // Asleep (put to sleep here: a box on triangles keeps a faint jitter that can delay its
    // own sleep), so the write below must wake it.
    b.getComponent<RigidBody>()->sleep();
    step();
    ASSERT_TRUE(b.getComponent<RigidBody>()->isSleeping());

    // Lower a 32 x 32 region (16 m square) under the box to 5 m: it must wake and fall onto
    // the new surface.
    TerrainData::Heights2D low(32, std::vector<float>(32, 0.25f));
    data->setHeights(64 - 16, 64 - 16, low);
    step(150);
    EXPECT_NEAR(b.transform().position().y, 5.5f, 0.03f);
    // A 5 m drop onto triangles may bounce it a little sideways; it stays over the region.
    EXPECT_NEAR(b.transform().position().x, 32.2f, 0.5f);
    EXPECT_NEAR(b.transform().position().z, 31.9f, 0.5f);
}

// Rays from 1 m below the surface, cast up, meet it at the interpolated surface height (within
// 2 mm), on grid points and between them; rays from above meet the same surface.
TEST_F(TerrainCollision, RaysFromBelowAndAboveHitTheSurface) {
    bumpy();
    const Vector3 points[] = {
        {32, 0, 32}, {10.25f, 0, 40.1f}, {0.3f, 0, 63.7f}, {50.77f, 0, 3.33f}, {21.6f, 0, 21.9f}};
    auto* t = ground->getComponent<Terrain>();
    for (Vector3 p : points) {
        float h = t->sampleHeight(p);
        RaycastHit hit;
        ASSERT_TRUE(world->raycast({p.x, h - 1.0f, p.z}, Vector3::up(), hit)) << p;
        EXPECT_NEAR(hit.point.y, h, 0.002f) << p;
        EXPECT_NEAR(hit.distance, 1.0f, 0.002f) << p;
        EXPECT_EQ(hit.collider, ground->getComponent<TerrainCollider>());
        EXPECT_EQ(hit.gameObject, ground);
        EXPECT_EQ(hit.rigidbody, nullptr);
        ASSERT_TRUE(world->raycast({p.x, h + 5.0f, p.z}, Vector3::down(), hit)) << p;
        EXPECT_NEAR(hit.point.y, h, 0.002f) << p;
        EXPECT_GT(hit.normal.y, 0.5f);
        EXPECT_NEAR(Vector3::Dot(hit.normal, t->sampleNormal(p)), 1.0f, 1e-3f) << p;
    }
}

TEST_F(TerrainCollision, RegionWriteIsSeenByTheNextRayAndTerrainMayBeMoved) {
    flat(0.5f);
    TerrainData::Heights2D raised(4, std::vector<float>(4, 0.75f));
    data->setHeights(20, 30, raised);  // columns 20..23 (x 10..11.5), rows 30..33 (z 15..16.5)
    RaycastHit hit;
    ASSERT_TRUE(world->raycast({10.75f, 0.0f, 15.75f}, Vector3::up(), hit));
    EXPECT_NEAR(hit.point.y, 15.0f, 0.002f);
    ASSERT_TRUE(world->raycast({40.0f, 0.0f, 40.0f}, Vector3::up(), hit));
    EXPECT_NEAR(hit.point.y, 10.0f, 0.002f);

    // The corner follows the object.
    ground->transform().setPosition({-100, 1, 0});
    ASSERT_TRUE(world->raycast({-60.0f, 30.0f, 40.0f}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 11.0f, 0.002f);
}
