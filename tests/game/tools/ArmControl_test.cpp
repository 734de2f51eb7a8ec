// The excavator's arm under its joysticks' named axes: the deflection bands, the joint ranges,
// the unlimited slew, the bucket-up flag, the active-vehicle and phone rules, on the arm as the
// game builds it.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/InputHooks.h"
#include "game/scenes/ExcavatorBuilder.h"
#include "game/tools/ExcavatorToolsWorking.h"
#include "game/vehicle/DrivingFixture.h"

using namespace game;
using game::test::DrivingFixture;

namespace {

struct ArmControl : DrivingFixture {
    sw::InputHooks hooks;
    sw::GameObject* excavator = nullptr;
    ExcavatorToolsWorking* arm = nullptr;

    void SetUp() override {
        DrivingFixture::SetUp();
        engine.addHooks(&hooks);
        load([&](sw::Scene& s) {
            flatGround(s);
            sw::GameObject& vehicles = s.createObject("Vehicles");
            excavator = &ExcavatorBuilder::build(s, &vehicles);
            excavator->setTag("Vehicle");
        });
        arm = excavator->getComponent<ExcavatorToolsWorking>();
        ASSERT_NE(arm, nullptr);
        // Frozen as in work mode, so the body stays put while the arm moves.
        excavator->getComponent<sw::RigidBody>()->setConstraints(
            sw::RigidbodyConstraints::FreezeAll);
    }
    void TearDown() override {
        engine.scenes().shutdown();
        engine.removeHooks(&hooks);
        sw::Input::reset();
    }

    static float angle(const sw::Ref<sw::GameObject>& joint) {
        return ExcavatorToolsWorking::jointAngle(*joint.get());
    }
    static void set(const sw::Ref<sw::GameObject>& joint, float degrees) {
        joint.get()->transform().setLocalEulerAngles({0, 0, degrees});
    }
    // Holds an axis (as a joystick would publish it) for whole 1/50 s frames.
    void hold(const char* axis, float value, float seconds) {
        sw::Input::setAxis(axis, value, 1e6f);
        engine.runFrames(static_cast<int>(seconds * 50.0f + 0.5f), 0.02f);
        sw::Input::clearAxisOverrides();
    }
};

}  // namespace

TEST_F(ArmControl, DeflectionCountsOnlyFromHalfWayAndMovesInProportion) {
    struct Case {
        float a;
        float expected;  // degrees after 1 s from 20 at speed 25
    } cases[] = {{0.49f, 20.0f}, {-0.49f, 20.0f}, {0.5f, 32.5f},
                 {-0.5f, 7.5f},  {1.0f, 45.0f},   {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        set(arm->smallArm, 20.0f);
        hold("Vertical", c.a, 1.0f);
        EXPECT_NEAR(angle(arm->smallArm), c.expected, 0.05f);
    }
}

TEST_F(ArmControl, EachJointFollowsItsOwnAxisAndStopsAtItsRange) {
    struct Case {
        const char* axis;
        sw::Ref<sw::GameObject> ExcavatorToolsWorking::*joint;
        float max;
    } cases[] = {{"Vertical1", &ExcavatorToolsWorking::bigArm, 55.0f},
                 {"Vertical", &ExcavatorToolsWorking::smallArm, 118.0f},
                 {"Horizontal", &ExcavatorToolsWorking::scoopTool, 125.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        const sw::Ref<sw::GameObject>& j = arm->*c.joint;
        set(arm->bigArm, 20.0f);
        set(arm->smallArm, 20.0f);
        set(arm->scoopTool, 20.0f);
        set(j, 0.0f);
        hold(c.axis, 1.0f, 2.2f);
        EXPECT_NEAR(angle(j), std::min(c.max, 55.0f), 0.05f);  // 25 deg/s for 2.2 s
        hold(c.axis, 1.0f, 6.0f);
        EXPECT_NEAR(angle(j), c.max, 0.01f);  // and held at the bound
        hold(c.axis, -1.0f, 10.0f);
        EXPECT_NEAR(angle(j), 0.0f, 0.01f);
        // The other joints did not move.
        for (const sw::Ref<sw::GameObject>* other : {&arm->bigArm, &arm->smallArm, &arm->scoopTool})
            if (other->get() != j.get()) {
                EXPECT_NEAR(angle(*other), 20.0f, 0.01f) << other->get()->name();
            }
    }
}

TEST_F(ArmControl, BoomReachesFiftyFiveInTwoPointTwoSecondsAndStaysThere) {
    set(arm->bigArm, 0.0f);
    sw::Input::setAxis("Vertical1", 1.0f, 1e6f);
    engine.runFrames(55, 0.02f);  // 1.1 s
    EXPECT_NEAR(angle(arm->bigArm), 27.5f, 0.05f);
    engine.runFrames(55, 0.02f);  // 2.2 s
    EXPECT_NEAR(angle(arm->bigArm), 55.0f, 0.05f);
    engine.runFrames(40, 0.02f);  // 3 s
    EXPECT_NEAR(angle(arm->bigArm), 55.0f, 0.01f);
}

TEST_F(ArmControl, AJointFoundOutsideItsRangeSnapsToTheBoundOnTheReportedAngle) {
    set(arm->bigArm, 350.0f);  // -10
    hold("Vertical1", 1.0f, 0.02f);
    EXPECT_NEAR(angle(arm->bigArm), 55.0f, 0.01f);
    // Without a deflection too, and a joint tilted off its own z is set back to it.
    set(arm->smallArm, 200.0f);
    arm->scoopTool.get()->transform().setLocalEulerAngles({10, 0, 30});
    engine.runFrames(1, 0.02f);
    EXPECT_NEAR(angle(arm->smallArm), 118.0f, 0.01f);
    sw::Vector3 e = arm->scoopTool.get()->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 0.01f);
    EXPECT_NEAR(e.z, 30.0f, 0.01f);
}

TEST_F(ArmControl, TheBaseSlewsRightForPositiveDeflectionWithoutLimit) {
    sw::GameObject& tip = *arm->scoopTool.get();
    hold("Horizontal1", 1.0f, 3.6f);  // 90 degrees
    // Turned right: the arm points to the machine's right (+x) instead of ahead (+z).
    sw::Vector3 local = excavator->transform().inverseTransformPoint(tip.transform().position());
    EXPECT_GT(local.x, 4.0f);
    EXPECT_LT(std::fabs(local.z), 1.5f);
    // Round and round past 360 either way.
    hold("Horizontal1", 1.0f, 14.4f);  // 360 more
    local = excavator->transform().inverseTransformPoint(tip.transform().position());
    EXPECT_GT(local.x, 4.0f);
    hold("Horizontal1", -1.0f, 21.6f);  // 540 back
    local = excavator->transform().inverseTransformPoint(tip.transform().position());
    EXPECT_LT(local.x, -4.0f);
}

TEST_F(ArmControl, BucketUpHoldsFromZeroToEighty) {
    for (auto [degrees, up] :
         {std::pair{0.0f, true}, {80.0f, true}, {81.0f, false}, {125.0f, false}, {40.0f, true}}) {
        SCOPED_TRACE(degrees);
        set(arm->scoopTool, degrees);
        engine.runFrames(1, 0.02f);
        EXPECT_EQ(ExcavatorToolsWorking::isShovelUp, up);
    }
}

TEST_F(ArmControl, AnExcavatorThatIsNotActiveIgnoresTheJoysticksAndKeepsTheFlag) {
    set(arm->scoopTool, 100.0f);
    engine.runFrames(1, 0.02f);
    ASSERT_FALSE(ExcavatorToolsWorking::isShovelUp);
    excavator->setTag("Untagged");
    set(arm->bigArm, 10.0f);
    set(arm->scoopTool, 30.0f);
    hold("Vertical1", 1.0f, 1.0f);
    EXPECT_NEAR(angle(arm->bigArm), 10.0f, 0.01f);
    EXPECT_FALSE(ExcavatorToolsWorking::isShovelUp);  // not rewritten
}

TEST_F(ArmControl, OnATouchScreenTheJointsHoldWithoutAFingerButTheFlagIsKept) {
    arm->touchScreenOnly = true;
    set(arm->bigArm, 10.0f);
    set(arm->scoopTool, 100.0f);
    hold("Vertical1", 1.0f, 1.0f);
    EXPECT_NEAR(angle(arm->bigArm), 10.0f, 0.01f);
    EXPECT_FALSE(ExcavatorToolsWorking::isShovelUp);
    set(arm->scoopTool, 20.0f);
    hold("Vertical1", 1.0f, 0.1f);
    EXPECT_TRUE(ExcavatorToolsWorking::isShovelUp);
    // A finger on the screen: the axes count again.
    sw::Input::pointerDown({640, 360});
    hold("Vertical1", 1.0f, 1.0f);
    EXPECT_GT(angle(arm->bigArm), 30.0f);
}

TEST_F(ArmControl, NothingMovesWhileTheGameIsPaused) {
    set(arm->bigArm, 10.0f);
    sw::Time::setTimeScale(0.0f);
    hold("Vertical1", 1.0f, 1.0f);
    sw::Time::setTimeScale(1.0f);
    EXPECT_NEAR(angle(arm->bigArm), 10.0f, 0.01f);
}

TEST_F(ArmControl, TheKeyboardSteeringAxisDoesNotTipTheBucket) {
    set(arm->scoopTool, 30.0f);
    sw::Input::pressKey("D");
    engine.runFrames(50, 0.02f);
    EXPECT_GT(sw::Input::getAxis("Horizontal"), 0.9f);  // the driving axis is full right
    EXPECT_NEAR(angle(arm->scoopTool), 30.0f, 0.01f);
    sw::Input::releaseKey("D");
}

TEST_F(ArmControl, BoomDownAndStickOutPutTheBucketInTheGroundAheadOfTheTracks) {
    set(arm->bigArm, 0.0f);
    set(arm->smallArm, 118.0f);
    engine.runFrames(1, 0.02f);
    sw::Vector3 local =
        excavator->transform().inverseTransformPoint(arm->scoopTool.get()->transform().position());
    EXPECT_LT(local.y, -2.0f);
    EXPECT_GT(local.z, 6.0f);
    // The cylinders follow: the boom rams' rods end on the boom.
    sw::Transform* ram = excavator->transform().find("baseRotate/UpperBody/Cylinders/BoomRamL/Rod");
    sw::Transform* head =
        excavator->transform().find("baseRotate/UpperBody/BoomMount/bigArm/BoomRamHeadL");
    ASSERT_TRUE(ram && head);
    sw::Vector3 rodEnd = ram->position() + ram->up() * 0.75f;  // half the rod's length
    EXPECT_LT((rodEnd - head->position()).magnitude(), 0.05f);
}
