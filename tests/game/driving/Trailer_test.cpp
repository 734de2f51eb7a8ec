// The trailer's brakes follow its tractor's; its wheels follow their colliders; the hitch
// holds it behind a tractor that drives away.

#include <gtest/gtest.h>

#include "DrivingScene.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/scenes/FreeModeExtras.h"
#include "game/vehicle/TrailerController.h"

using namespace game;

namespace {

// Builds a tractor and trailer on ground that is 0 everywhere and checks how the trailer brakes,
// rolls and follows. In each step the trailer's controller reads its tractor's brake flag and
// gives its own wheel colliders brake or rolling torque, while the joint holds the two bodies
// together. The fixture's truck is in the scene as well, and the pair starts parked. Tests set the
// tractor's flag or throttle directly, then run frames for it to take effect.
float flat(float, float) {
    return 0.0f;
}

struct Trailer : game::test::DrivingScene {
    TractorTrailer pair;
    CarController* tractor = nullptr;
    TrailerController* trailer = nullptr;
    void SetUp() override {
        DrivingScene::SetUp();
        load(false, [this](sw::Scene& s) {
            pair = FreeModeExtras::buildTractorTrailer(s, nullptr, {40, 0, 0}, &flat);
        });
        tractor = pair.tractor->getComponent<CarController>();
        trailer = pair.trailer->getComponent<TrailerController>();
    }
    // Visits both wheels of each axle in the trailer's own list, so the checks follow the trailer
    // as built.
    template <class F>
    void forEachWheel(F&& f) {
        for (TrailerAxleInfo& a : trailer->trailerAxleInfos) {
            f(a.leftWheel);
            f(a.rightWheel);
        }
    }
};

}  // namespace

TEST_F(Trailer, FindsItsTractorThroughTheJoint) {
    EXPECT_EQ(trailer->tractor.get(), pair.tractor);
    EXPECT_EQ(trailer->axleNo, 4.0f);
    EXPECT_NE(trailer->joint.get(), nullptr);
}

TEST_F(Trailer, BrakesEachWheelWithItsShareWhileTheTractorBrakesAndRollsOtherwise) {
    tractor->brake = true;  // the tractor is parked (not active): its flag stays as set
    frame();
    // Counted because an empty axle list would check nothing and still pass; two axles with two
    // wheels each give 4.
    int wheels = 0;
    forEachWheel([&](WheelInfo& w) {
        EXPECT_EQ(w.collider->brakeTorque(), 25000.0f);
        ++wheels;
    });
    EXPECT_EQ(wheels, 4);

    // The step has to write the brake torque back to 0; leaving it alone would keep the 25000 of
    // the step before.
    tractor->brake = false;
    frame();
    forEachWheel([](WheelInfo& w) {
        EXPECT_EQ(w.collider->brakeTorque(), 0.0f);
        EXPECT_EQ(w.collider->motorTorque(), TrailerController::kRollingTorque);
    });
}

TEST_F(Trailer, WithoutATractorControllerTheWheelsKeepRolling) {
    // Cleared after the trailer has already found its tractor, so the step itself has to cope with
    // null, and it treats that as not braking.
    trailer->tractor = nullptr;
    frame();
    forEachWheel([](WheelInfo& w) {
        EXPECT_EQ(w.collider->brakeTorque(), 0.0f);
        EXPECT_EQ(w.collider->motorTorque(), TrailerController::kRollingTorque);
    });
}

TEST_F(Trailer, FollowsTheTractorOnItsHitchAndItsWheelsFollowTheColliders) {
    // Release the parking brakes and drive the tractor ahead for three seconds.
    pair.tractor->setTag("Vehicle");
    // The tag moves from the fixture's truck to the tractor, so the two are not vehicles in play
    // at once.
    truck->gameObject().setTag("Untagged");
    tractor->inputs.yAxis = 1.0f;
    sw::Vector3 start = pair.trailer->transform().position();
    // The distance at rest is the one the hitch has to keep.
    float gap = sw::Vector3::Distance(pair.tractor->transform().position(), start);
    frames(150);
    sw::Vector3 moved = pair.trailer->transform().position();
    // Without this the gap check would also pass with both vehicles standing still.
    EXPECT_GT(sw::Vector3::Distance(moved, start), 1.5f);
    EXPECT_NEAR(sw::Vector3::Distance(pair.tractor->transform().position(), moved), gap, 0.3f);
    forEachWheel([](WheelInfo& w) {
        sw::Vector3 p;
        sw::Quaternion q;
        w.collider->getWorldPose(p, q);
        // Placed in the physics step, so at most one step behind the moving collider.
        EXPECT_LT(sw::Vector3::Distance(w.visual->position(), p), 0.15f);
    });
}

TEST_F(Trailer, AParkedPairStaysWhereItStands) {
    frames(20);  // settle on the springs
    sw::Vector3 tractorAt = pair.tractor->transform().position();
    sw::Vector3 trailerAt = pair.trailer->transform().position();
    // 250 frames are 5 s, so even a creep of 0.01 per second would reach the limit of 0.05.
    frames(250);
    EXPECT_LT(sw::Vector3::Distance(pair.tractor->transform().position(), tractorAt), 0.05f);
    EXPECT_LT(sw::Vector3::Distance(pair.trailer->transform().position(), trailerAt), 0.05f);
}
