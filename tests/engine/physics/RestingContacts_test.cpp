// Sleeping bodies resting on static colliders skip their contact tests with them while they
// stay asleep. A world whose ground is touched every step (so every pair with it is tested, as
// a fresh collider's are) is the reference: stones falling onto a bumpy terrain and falling
// asleep move exactly as there, and a heavy ball knocking them awake has the same outcome (a
// sleeping stone's contacts with the ground are those it had when it fell asleep, which can
// differ a little from a fresh test's, so the knock's details may differ).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"

using namespace sw;

namespace {

struct Site {
    Scene scene{"site", 0};
    GameObject* ground = nullptr;
    std::vector<RigidBody*> bodies;

    Site() {
        scene.start();
        scene.system<PhysicsWorld>();
        auto data = std::make_shared<TerrainData>();
        const int res = 65;
        data->setHeightmapResolution(res);
        data->setSize({32, 8, 32});
        std::vector<float> h(size_t(res) * res);
        for (int r = 0; r < res; ++r)
            for (int c = 0; c < res; ++c)
                h[size_t(r) * res + c] = 0.3f + 0.01f * std::sin(c * 0.7f) * std::cos(r * 0.5f);
        data->setHeightsFlat(0, 0, res, res, h);
        ground = &scene.createObject("terrain");
        ground->addComponent<Terrain>(data);
        ground->addComponent<TerrainCollider>();
        for (int i = 0; i < 4; ++i) {
            GameObject& stone = scene.createObject("stone");
            stone.transform().setPositionAndRotation({14.0f + 1.2f * float(i), 3.0f, 16.0f},
                                                     Quaternion::Euler(0, 17.0f * float(i), 0));
            stone.addComponent<BoxCollider>(Vector3{0.6f, 0.45f, 0.55f});
            auto& rb = stone.addComponent<RigidBody>();
            rb.setMass(60.0f);
            rb.setSleepThreshold(0.2f);
            bodies.push_back(&rb);
        }
    }
    void launchBall() {
        GameObject& ball = scene.createObject("ball");
        ball.transform().setPosition({10.0f, 2.9f, 16.0f});
        ball.addComponent<SphereCollider>(0.4f);
        auto& rb = ball.addComponent<RigidBody>();
        rb.setMass(400.0f);
        rb.setVelocity({6, 0, 0});
        bodies.push_back(&rb);
    }
    void step(bool touchGround) {
        if (touchGround)
            ground->transform().setPosition(ground->transform().position());
        scene.runFixedUpdate();
        scene.runSystemsFixedStep(0.02f);
        scene.flushDestroys();
    }
};

}  // namespace

TEST(RestingContacts, SkippingThemLeavesSleepAndWakingAsTheyWere) {
    Site plain, tested;
    int asleep = 0;
    float lowest = 1e9f;
    for (int i = 0; i < 400; ++i) {
        if (i == 250) {
            plain.launchBall();
            tested.launchBall();
        }
        plain.step(false);
        tested.step(true);
        if (i == 249)
            for (RigidBody* b : plain.bodies)
                asleep += b->isSleeping() ? 1 : 0;
        for (size_t k = 0; k < 4; ++k) {
            Vector3 a = plain.bodies[k]->transform().position();
            Vector3 b = tested.bodies[k]->transform().position();
            // Falling and falling asleep are the same step for step; a stone lying on the
            // ground stays on it (the ground is at 2.32 to 2.48 m, a stone's centre at least
            // 0.22 m above it) also when it is woken and knocked on.
            if (i < 250) {
                ASSERT_EQ(a.x, b.x) << "stone " << k << " step " << i;
                ASSERT_EQ(a.y, b.y) << "stone " << k << " step " << i;
                ASSERT_EQ(a.z, b.z) << "stone " << k << " step " << i;
            }
            lowest = std::min(lowest, a.y);
        }
    }
    EXPECT_EQ(asleep, 4);  // the stones were asleep before the ball came
    EXPECT_GT(lowest, 2.5f);
    // The knock has the same outcome: the same stones moved on, to about the same places.
    for (size_t k = 0; k < 4; ++k) {
        Vector3 a = plain.bodies[k]->transform().position();
        Vector3 b = tested.bodies[k]->transform().position();
        float start = 14.0f + 1.2f * float(k);
        EXPECT_EQ(a.x > start + 0.1f, b.x > start + 0.1f) << "stone " << k;
        EXPECT_LT(Vector3::Distance(a, b), 0.3f) << "stone " << k;
    }
    EXPECT_GT(plain.bodies[0]->transform().position().x, 14.1f);  // the ball did knock
}
