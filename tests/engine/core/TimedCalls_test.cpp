/*
 * Checks delayed calls, repeating calls and coroutine routines against game time by stepping the
 * engine in frames of known length. Timed work runs within frames, so a call fires on the first
 * frame that reaches its due time. Time scale holds it back; cancelling, deactivation and
 * destruction end it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace sw;

namespace {

class Counter : public Component {
public:
    std::vector<double> fired;  // game time of each call
    int routineSteps = 0;
    void awake() override {
        // Ties the name to the code; invoke, isInvoking and cancelInvoke refer to it by this
        // string.
        defineOperation("Tick", [this] { fired.push_back(Time::time()); });
    }
    Routine waitTwice(float seconds) {
        co_await WaitForSeconds{seconds};
        ++routineSteps;
        co_await WaitForSeconds{seconds};
        ++routineSteps;
    }
    // Never finishes by itself, so any end to the counting comes from outside.
    Routine everyFrame() {
        for (;;) {
            ++routineSteps;
            co_await NextFrame{};
        }
    }
};

struct TimedCalls : ::testing::Test {
    Engine engine;
    Counter* c = nullptr;
    GameObject* go = nullptr;
    void SetUp() override {
        engine.scenes().registerScene(0, "T", [this](Scene& s) {
            go = &s.createObject("counter");
            c = &go->addComponent<Counter>();
        });
        engine.scenes().loadSceneNow(0);
    }
    // Advances frames of 0.1 s.
    void run(int frames) { engine.runFrames(frames, 0.1f); }
};

}  // namespace

TEST_F(TimedCalls, InvokeRunsOnceAfterTheDelay) {
    c->invoke("Tick", 0.25f);
    EXPECT_TRUE(c->isInvoking("Tick"));
    run(2);
    EXPECT_TRUE(c->fired.empty());
    // Frames end at 0.1, 0.2 and 0.3 s; the third is the first to reach 0.25, hence a recorded
    // time of 0.3.
    run(1);
    ASSERT_EQ(c->fired.size(), 1u);
    EXPECT_NEAR(c->fired[0], 0.3, 1e-6);
    EXPECT_FALSE(c->isInvoking("Tick"));
    run(5);
    EXPECT_EQ(c->fired.size(), 1u);
}

TEST_F(TimedCalls, RepeatKeepsItsIntervalAndCancelByNameStopsIt) {
    // Binary fractions keep the frame clock exact, so due times land on frames.
    c->invokeRepeating("Tick", 0.25f, 0.375f);
    engine.runFrames(12, 0.125f);  // up to t = 1.5: fires at 0.25, 0.625, 1.0, 1.375
    ASSERT_EQ(c->fired.size(), 4u);
    for (size_t i = 0; i < c->fired.size(); ++i)
        EXPECT_DOUBLE_EQ(c->fired[i], 0.25 + 0.375 * i);
    c->cancelInvoke("Tick");
    EXPECT_FALSE(c->isInvoking());
    run(10);
    EXPECT_EQ(c->fired.size(), 4u);
}

TEST_F(TimedCalls, TimeScaleZeroFreezesTimedCallsRoutinesAndFixedSteps) {
    struct Stepper : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    auto& stepper = go->addComponent<Stepper>();
    c->invoke("Tick", 0.15f);
    c->startRoutine(c->waitTwice(0.15f));
    Time::setTimeScale(0.0f);
    run(50);
    EXPECT_TRUE(c->fired.empty());
    EXPECT_EQ(c->routineSteps, 0);
    EXPECT_EQ(stepper.steps, 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledTime(), 5.0, 1e-4);
    Time::setTimeScale(1.0f);
    // Game time reaches 0.2 s, past the 0.15 s due time of both the call and the first wait. The
    // second wait ends within the next two frames, by 0.4 s.
    run(2);
    EXPECT_EQ(c->fired.size(), 1u);
    EXPECT_EQ(c->routineSteps, 1);
    EXPECT_EQ(stepper.steps, 10);  // 0.2 s of game time = 10 fixed steps of 0.02 s
    run(2);
    EXPECT_EQ(c->routineSteps, 2);
}

TEST_F(TimedCalls, RoutinesStopWithStopAllDeactivationAndDestroy) {
    c->startRoutine(c->everyFrame());
    EXPECT_EQ(c->routineSteps, 1);  // runs at once up to its first wait
    run(3);
    EXPECT_EQ(c->routineSteps, 4);
    c->stopAllRoutines();
    run(3);
    EXPECT_EQ(c->routineSteps, 4);

    c->startRoutine(c->everyFrame());
    go->setActive(false);
    go->setActive(true);
    run(3);
    // The one extra step is the immediate one at startRoutine. Activating the object again does
    // not revive the routine.
    EXPECT_EQ(c->routineSteps, 5);

    c->startRoutine(c->everyFrame());
    c->invoke("Tick", 0.05f);
    go->scene().destroy(*go);
    run(3);
    // The component is freed by now, so the checks ask the engine and the scene instead of c.
    EXPECT_EQ(engine.routineCount(), 0);
    EXPECT_EQ(engine.scenes().activeScene()->find("counter"), nullptr);
}
