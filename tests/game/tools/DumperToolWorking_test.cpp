// The tipping bed on the real truck: its travel and speeds, the pour once per lift, the sand's
// 71-step emptying and the stones rule, with the level's completion or failure.

#include <gtest/gtest.h>

#include "TruckScene.h"

using namespace game;
using game::test::TruckScene;

namespace {

struct Bed : TruckScene {};

}  // namespace

TEST_F(Bed, BarAndBedReachTheirStopsAtTheirOwnSpeeds) {
    loadLevel(2, 0);
    // Full deflection from rest: the bar (70 deg/s) stands after 1.29 s, the bed (25 deg/s)
    // is up after 2.2 s; both stay at their stops.
    hold(1.0f, 1.27f, 0.01f);
    EXPECT_LT(tool->barAngle(), 90.0f);
    EXPECT_NEAR(tool->bedAngle(), 25.0f * 1.27f, 0.3f);
    hold(1.0f, 0.03f, 0.01f);
    EXPECT_FLOAT_EQ(tool->barAngle(), 90.0f);
    hold(1.0f, 0.88f, 0.01f);
    EXPECT_LT(tool->bedAngle(), 55.0f);
    hold(1.0f, 0.03f, 0.01f);
    EXPECT_NEAR(tool->bedAngle(), 55.0f, 1e-3f);
    hold(1.0f, 1.0f);
    EXPECT_NEAR(tool->bedAngle(), 55.0f, 1e-3f);
    EXPECT_FLOAT_EQ(tool->barAngle(), 90.0f);
}

TEST_F(Bed, LoweringHoldsTheBedAtRestAndTheBarFollowsAtItsOwnSpeed) {
    loadLevel(2, 0);
    // At rest, full down deflection keeps the bed at 0 (never wraps round to the top stop).
    hold(-1.0f, 1.0f);
    EXPECT_EQ(tool->bedAngle(), 0.0f);
    EXPECT_EQ(tool->barAngle(), 0.0f);
    hold(1.0f, 2.4f);  // bed 55, bar 90
    hold(-1.0f, 0.5f);
    EXPECT_NEAR(tool->barAngle(), 90.0f - 35.0f, 0.5f);
    EXPECT_NEAR(tool->bedAngle(), 55.0f - 12.5f, 0.5f);
    hold(-1.0f, 2.0f);
    EXPECT_EQ(tool->bedAngle(), 0.0f);
    EXPECT_EQ(tool->barAngle(), 0.0f);
    // A bed a hair below rest (rounding) reads as at rest, not as past its top stop.
    sw::Transform& bed = tool->dumperBack.get()->transform();
    bed.setLocalEulerAngles({-0.001f, 180.0f, 0.0f});
    hold(0.0f, 0.1f);
    EXPECT_EQ(tool->bedAngle(), 0.0f);
    EXPECT_FALSE(tool->ActivateParticles);
    // The bed turns about its own x only: its heading on the truck is kept.
    EXPECT_NEAR(tool->dumperBack.get()->transform().localEulerAngles().y, 180.0f, 1e-3f);
}

TEST_F(Bed, OnlyTheActiveVehiclesBedAnswersTheAxis) {
    loadLevel(2, 0);
    truck->gameObject().setTag("Untagged");
    hold(1.0f, 1.0f);
    EXPECT_EQ(tool->bedAngle(), 0.0f);
    EXPECT_EQ(tool->barAngle(), 0.0f);
}

TEST_F(Bed, AnEmptyBedPoursNothing) {
    loadLevel(2, 1);
    hold(1.0f, 3.0f);
    EXPECT_NEAR(tool->bedAngle(), 55.0f, 1e-3f);
    EXPECT_FALSE(particles().activeSelf());
    EXPECT_FALSE(tool->ActivateParticles);
    wait(5.0f);
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    EXPECT_EQ(probe->completes + probe->fails, 0);
}

TEST_F(Bed, ASandPourTakes71StepsFlattensTheHeapAndCompletesFourSecondsLater) {
    // Level 4 after parking: one of two tasks done, the heap full.
    loadLevel(2, 1);
    EventManager::DumperSandScaleEvent.raise();
    raiseTo(20.0f);
    EXPECT_TRUE(particles().activeSelf());
    // One emptying step per frame of 0.02 s (each waits 0.01 s): the 71st counts the task.
    int steps = 0;
    while (LevelManager::dumperTasks == 1 && steps < 200) {
        frame();
        ++steps;
    }
    EXPECT_EQ(steps, 71);
    EXPECT_EQ(LevelManager::dumperTasks, 2);
    sw::Vector3 s = sand().transform().localScale();
    EXPECT_NEAR(s.y, 1.0f - 0.71f, 1e-4f);
    EXPECT_EQ(s.x, 1.0f);
    EXPECT_EQ(s.z, 1.0f);
    EXPECT_TRUE(sand().activeSelf());  // flattened, still shown
    EXPECT_EQ(tool->counter, 1.0f);    // ready for the same 71 steps next time
    wait(3.9f);
    EXPECT_EQ(probe->completes, 0);
    wait(0.2f);
    EXPECT_EQ(probe->completes, 1);
    EXPECT_EQ(probe->fails, 0);
}

TEST_F(Bed, SandPouredBeforeTheMissionAllowsFailsWhenThePourEnds) {
    // Level 4 before the parking zone: nothing done yet.
    loadLevel(2, 0);
    EventManager::DumperSandScaleEvent.raise();
    raiseTo(20.0f);
    wait(0.5f);
    EXPECT_EQ(probe->fails, 0);  // still pouring
    wait(1.0f);
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    EXPECT_EQ(probe->fails, 1);
    wait(5.0f);
    EXPECT_EQ(probe->completes, 0);
}

TEST_F(Bed, EachLiftPastTwentyDegreesPoursOnce) {
    loadLevel(3, 0);
    EventManager::DumperSandScaleEvent.raise();
    raiseTo(40.0f);
    wait(2.0f);
    EXPECT_EQ(LevelManager::dumperTasks, 1);  // staying up pours nothing more
    hold(-1.0f, 0.2f);
    EXPECT_GE(tool->bedAngle(), 20.0f);
    EXPECT_EQ(LevelManager::dumperTasks, 1);  // lowered but not below 20
    hold(-1.0f, 2.0f);
    EXPECT_FALSE(particles().activeSelf());
    raiseTo(20.0f);
    wait(2.0f);
    EXPECT_EQ(LevelManager::dumperTasks, 2);
    EXPECT_NEAR(sand().transform().localScale().y, 1.0f - 2 * 0.71f, 1e-3f);
}

TEST_F(Bed, PausingFreezesTheBedThePourAndTheCompletion) {
    loadLevel(2, 1);
    EventManager::DumperSandScaleEvent.raise();
    raiseTo(20.0f);
    wait(0.3f);
    const float bed = tool->bedAngle();
    const float y = sand().transform().localScale().y;
    sw::Time::setTimeScale(0.0f);
    hold(1.0f, 3.0f);
    EXPECT_EQ(tool->bedAngle(), bed);
    EXPECT_EQ(sand().transform().localScale().y, y);
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    sw::Time::setTimeScale(1.0f);
    wait(6.0f);
    EXPECT_EQ(LevelManager::dumperTasks, 2);
    EXPECT_EQ(probe->completes, 1);
}

// The stones load counts at the moment the bed passes 20 degrees.
struct StonesCase {
    const char* name;
    int done;       // truck tasks done before the lift (of 2)
    float liftTo;   // degrees the bed is raised to
    int completes;  // completions 5 s later
    int fails;      // failures
};

void PrintTo(const StonesCase& c, std::ostream* os) {
    *os << c.name;
}

class StonesLift : public TruckScene, public ::testing::WithParamInterface<StonesCase> {};

TEST_P(StonesLift, CountsAtOnceAndDecidesTheLevel) {
    const StonesCase& c = GetParam();
    loadLevel(2, c.done);
    EventManager::DumperStonesEvent.raise(true);
    raiseTo(c.liftTo);
    EXPECT_EQ(LevelManager::dumperTasks, c.done + 1);
    hold(-1.0f, 3.0f);  // back down: nothing more happens
    wait(5.0f);
    EXPECT_EQ(LevelManager::dumperTasks, c.done + 1);
    EXPECT_EQ(probe->completes, c.completes);
    EXPECT_EQ(probe->fails, c.fails);
}

INSTANTIATE_TEST_SUITE_P(
    Level8, StonesLift,
    ::testing::Values(StonesCase{"InTheZoneCompletes", 1, 21.0f, 1, 0},
                      StonesCase{"InTheZoneFullyUpCompletesOnce", 1, 55.0f, 1, 0},
                      StonesCase{"ElsewhereALowLiftOnlyCounts", 0, 25.0f, 0, 0},
                      StonesCase{"ElsewhereLiftingOnToThirtyFails", 0, 31.0f, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });
