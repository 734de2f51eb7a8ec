// Which bodies are simulated together: bodies that touch (or share a joint) share an island and
// sleep or stay awake together; a body merely inside another's bounds does not. A driving
// machine's bounds (boom, tracks) take in the loose stones around it, which would otherwise be
// simulated for as long as the machine moves.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/FixedJoint.h"

using namespace sw;
using sw::test::PhysicsFixture;

namespace {

struct Islands : PhysicsFixture {
    RigidBody* plank = nullptr;
    RigidBody* stone = nullptr;

    // A long plank turned 45° about the vertical, floating just above the ground, and a stone
    // resting on the ground inside the plank's bounds but more than 3 m from the plank itself.
    void SetUp() override {
        PhysicsFixture::SetUp();
        box("ground", {0, -0.5f, 0}, {100, 1, 100});
        GameObject& p =
            box("plank", {0, 0.35f, 0}, {2, 0.5f, 12}, 500.0f, Quaternion::Euler(0, 45, 0));
        plank = p.getComponent<RigidBody>();
        plank->setUseGravity(false);
        stone = box("stone", {3, 0.25f, -3}, {0.5f, 0.5f, 0.5f}, 60.0f).getComponent<RigidBody>();
    }
    // Steps with the plank held at a steady velocity along x (it never falls asleep).
    void drive(int steps) {
        for (int i = 0; i < steps; ++i) {
            plank->setVelocity({0.5f, 0, 0});
            plank->setAngularVelocity({});
            step();
        }
    }
};

// The stone settles and sleeps while the plank moves beside it; when the plank reaches it the
// stone wakes in the step of the touch and is pushed along.
TEST_F(Islands, RestingBodyBesideAMovingOneSleepsUntilTouched) {
    drive(200);  // 4 s: the plank moves 2 m, the stone is still 2 m from it
    ASSERT_FALSE(plank->isSleeping());
    EXPECT_TRUE(stone->isSleeping()) << "a stone inside a moving body's bounds stays awake";
    Vector3 rest = stone->transform().position();
    bool woke = false;
    for (int i = 0; i < 400 && !woke; ++i) {
        drive(1);
        woke = !stone->isSleeping();
    }
    ASSERT_TRUE(woke) << "the plank passed through a sleeping stone";
    drive(100);
    EXPECT_GT(stone->transform().position().x - rest.x, 0.5f) << "the plank did not push it";
}

// A body joined to a moving one by a joint is simulated with it, touching or not.
TEST_F(Islands, JointedBodyStaysAwakeWithTheMovingOne) {
    stone->gameObject().addComponent<FixedJoint>().setConnectedBody(plank);
    drive(200);
    EXPECT_FALSE(stone->isSleeping());
    EXPECT_GT(stone->transform().position().x, 3.5f) << "the joint did not carry it";
}

}  // namespace
