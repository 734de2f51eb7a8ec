// Layers set apart with ignoreLayerCollision: bodies and colliders on them pass through each
// other, every other pair of layers still collides, and the setting can be taken back.

#include "PhysicsFixture.h"

using namespace sw;
using sw::test::PhysicsFixture;

namespace {

constexpr int kA = 10, kB = 11, kC = 12;

struct LayerCollision : PhysicsFixture {
    // A 1 m crate dropped from 1 m onto a slab on `slabLayer` (a static box, or a kinematic
    // body): where it comes to rest after 2 s.
    float crateRestsAt(int crateLayer, int slabLayer, bool kinematicSlab) {
        GameObject& slab = box("slab", {0, 0, 0}, {4, 0.5f, 4});
        slab.setLayer(slabLayer);
        if (kinematicSlab)
            slab.addComponent<RigidBody>().setIsKinematic(true);
        GameObject& crate = box("crate", {0, 1.5f, 0}, {1, 1, 1}, 10.0f);
        crate.setLayer(crateLayer);
        step(100);
        float y = crate.transform().position().y;
        scene.destroy(slab);
        scene.destroy(crate);
        step();
        return y;
    }
};

}  // namespace

TEST_F(LayerCollision, IgnoredLayerPairsPassThroughAndOthersCollide) {
    world->ignoreLayerCollision(kA, kB);
    EXPECT_TRUE(world->getIgnoreLayerCollision(kA, kB));
    EXPECT_TRUE(world->getIgnoreLayerCollision(kB, kA));
    EXPECT_FALSE(world->getIgnoreLayerCollision(kA, kC));
    EXPECT_FALSE(world->getIgnoreLayerCollision(kA, kA));
    struct Case {
        int crate, slab;
        bool kinematic;
        bool fallsThrough;
    } cases[] = {
        {kA, kB, false, true},  {kB, kA, false, true},  {kA, kB, true, true},
        {kA, kC, false, false}, {kB, kB, false, false}, {kA, kA, true, false},
        {0, kB, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.crate << " on " << c.slab << " kinematic " << c.kinematic);
        float y = crateRestsAt(c.crate, c.slab, c.kinematic);
        if (c.fallsThrough)
            EXPECT_LT(y, -1.0f);
        else
            EXPECT_NEAR(y, 0.75f, 0.05f);
    }
}

TEST_F(LayerCollision, TakingTheSettingBackRestoresContacts) {
    world->ignoreLayerCollision(kA, kB);
    world->ignoreLayerCollision(kA, kB, false);
    EXPECT_FALSE(world->getIgnoreLayerCollision(kA, kB));
    EXPECT_NEAR(crateRestsAt(kA, kB, false), 0.75f, 0.05f);
}
