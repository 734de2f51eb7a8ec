#include "PhysicsFixture.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"

using namespace sw;
using sw::test::PhysicsFixture;

// A box hinged to the world at an anchor 1 m above it swings about the hinge axis: it keeps its
// distance to the anchor (within 1 cm) and stays in the plane normal to the axis.
TEST_F(PhysicsFixture, HingeJointSwingsAboutItsAxisAndHonoursLimits) {
    GameObject& bob = box("bob", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 5.0f);
    auto& hinge = bob.addComponent<HingeJoint>();
    hinge.setAnchor({0, 1, 0});
    hinge.setAxis({0, 0, 1});
    EXPECT_EQ(hinge.connectedBody(), nullptr);
    bob.getComponent<RigidBody>()->setVelocity({3, 0, 0});
    float maxX = 0.0f;
    for (int i = 0; i < 100; ++i) {
        step();
        Vector3 p = bob.transform().position();
        EXPECT_NEAR(Vector3::Distance(p, {0, 1, 0}), 1.0f, 0.01f);
        EXPECT_NEAR(p.z, 0.0f, 0.01f);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX, 0.7f);

    // With limits of +-10 degrees the same push swings it much less far.
    GameObject& bob2 = box("bob2", {10, 0, 0}, {0.5f, 0.5f, 0.5f}, 5.0f);
    auto& limited = bob2.addComponent<HingeJoint>();
    limited.setAnchor({0, 1, 0});
    limited.setAxis({0, 0, 1});
    limited.setUseLimits(true);
    limited.setLimits({-10, 10});
    bob2.getComponent<RigidBody>()->setVelocity({3, 0, 0});
    float maxAngle = 0.0f;
    for (int i = 0; i < 100; ++i) {
        step();
        maxAngle = std::max(maxAngle, std::fabs(limited.angle()));
        EXPECT_LT(std::fabs(bob2.transform().position().x - 10.0f), 0.25f);
    }
    EXPECT_GT(maxAngle, 5.0f);
    EXPECT_LT(maxAngle, 15.0f);  // limits are slightly soft
}

// Two boxes held by a fixed joint move as one when one of them is pushed; switching the
// connected body to none pins the box in the world instead.
TEST_F(PhysicsFixture, FixedJointHoldsTwoBodiesTogether) {
    GameObject& a = box("a", {0, 5, 0}, {1, 1, 1}, 2.0f);
    GameObject& b = box("b", {1.5f, 5, 0}, {1, 1, 1}, 2.0f);
    for (GameObject* g : {&a, &b})
        g->getComponent<RigidBody>()->setUseGravity(false);
    auto& joint = a.addComponent<FixedJoint>();
    joint.setConnectedBody(b.getComponent<RigidBody>());
    EXPECT_EQ(joint.connectedBody(), b.getComponent<RigidBody>());
    b.getComponent<RigidBody>()->addForce({0, 0, 10}, ForceMode::Impulse);
    step(50);
    Vector3 offset = b.transform().position() - a.transform().position();
    EXPECT_NEAR(offset.magnitude(), 1.5f, 0.02f);
    EXPECT_GT(a.transform().position().z, 1.0f);

    joint.setConnectedBody(nullptr);
    step();
    Vector3 pinned = a.transform().position();
    a.getComponent<RigidBody>()->addForce({10, 0, 0}, ForceMode::Impulse);
    step(50);
    EXPECT_LT(Vector3::Distance(a.transform().position(), pinned), 0.02f);
}
