/*
 * Drives animators through parameters, transitions and direct play calls, then reads back the
 * current state, its normalised time and the values the clips wrote. Most checks use a small
 * overlay controller with the states Hidden, In and Out; the last two tests build their own, one
 * for a speed parameter with an end event and one for conditions, exit times and triggers.
 * Parameter changes and play calls act when app.run advances the scene, so a test sets them first,
 * runs some frames and only then looks at the state.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>

#include "AnimTestScene.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sw {
namespace {

using Mode = AnimatorConditionMode;

// An overlay that scales and fades in over 0.5 s and out over 0.25 s, driven by "in"/"out".
std::shared_ptr<AnimatorController> overlayController() {
    // Only the scale's second key is smooth and alpha is linear, but both are halfway at 0.25 s,
    // which lets one run check them together.
    auto in = std::make_shared<AnimationClip>("PanelIn");
    in->localScale("", {{0.0f, {0.6f, 0.6f, 0.6f}}, {0.5f, {1, 1, 1}, Interpolation::Smooth}})
        .floatChannel("alpha", {{0.0f, 0.0f}, {0.5f, 1.0f}});
    auto out = std::make_shared<AnimationClip>("PanelOut");
    out->localScale("", {{0.0f, {1, 1, 1}}, {0.25f, {0.6f, 0.6f, 0.6f}}})
        .floatChannel("alpha", {{0.0f, 1.0f}, {0.25f, 0.0f}});
    auto c = std::make_shared<AnimatorController>();
    c->addBool("in").addBool("out");
    AnimatorLayer& layer = c->addLayer("Base");
    // Hidden has no clip and length 0, so it writes no pose and reports no clip info. It is the
    // first state added and the one the animator starts in.
    layer.addState("Hidden", nullptr, 0.0f);
    layer.addState("In", in);
    layer.addState("Out", out);
    layer.addTransition("Hidden", "In", {{Mode::If, "in"}});
    layer.addTransition("Out", "In", {{Mode::If, "in"}});
    // The empty source name makes this transition apply from any state, so closing works from
    // Hidden as well as from In. Out itself is left out: while "out" stays true the state runs on
    // and doesn't restart.
    layer.addTransition("", "Out", {{Mode::If, "out"}});
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    test::AnimTestScene app;
    GameObject& panel = app.scene->createObject("panel");
    Animator& animator = panel.addComponent<Animator>(overlayController());
    float alpha = -1.0f;
    void SetUp() override {
        animator.bindFloat("alpha", [this](float a) { alpha = a; });
    }
};

TEST_F(AnimatorTest, InThenOutRunsTheOverlayStatesWithTheirLengths) {
    app.run(0.1f);
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "Hidden");
    EXPECT_EQ(animator.getCurrentAnimatorClipInfoCount(0), 0);

    animator.setBool("in", true);
    animator.setBool("out", false);
    // The frame that takes the transition also advances the new state. In a 60 Hz run a lost frame
    // would give 14/60 s over 0.5 s, about 0.467, outside the 0.01 tolerance around 0.5.
    app.run(0.25f);
    AnimatorStateInfo info = animator.getCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "In");
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 0.01f);
    EXPECT_NEAR(alpha, 0.5f, 0.01f);
    // Halfway between 0.6 and 1 is 0.6 + 0.4 * 0.5 = 0.8.
    EXPECT_NEAR(panel.transform().localScale().x, 0.8f, 0.01f) << "smooth keys: midway at half";
    ASSERT_EQ(animator.getCurrentAnimatorClipInfoCount(0), 1);
    EXPECT_EQ(animator.getCurrentAnimatorClipInfo(0)[0].clip->name(), "PanelIn");

    // In has now run 0.75 s of its 0.5 s, so the normalised time is about 1.5: it keeps counting
    // while the pose stays on the last keys.
    app.run(0.5f);
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "In") << "a finished state holds";
    EXPECT_GT(animator.getCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(alpha, 1.0f);

    animator.setBool("in", false);
    animator.setBool("out", true);
    // Until the next frame the current state is still the one that was playing.
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "In");
    app.run(1.0f / 60.0f);
    info = animator.getCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "Out");
    EXPECT_FLOAT_EQ(info.length, 0.25f);
    // "out" is still true during this run. If the any-state transition fired again each frame, Out
    // would keep starting over and alpha would stay near 1 instead of reaching 0.
    app.run(0.5f);
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "Out") << "no re-entry into itself";
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.6f);
    EXPECT_FLOAT_EQ(alpha, 0.0f);

    // Reopening goes from Out back to In.
    animator.setBool("out", false);
    animator.setBool("in", true);
    app.run(1.0f / 60.0f);
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "In");
}

// What a menu does on close: set "out", then hide the panel after the current state's length.
class ClosingMenu : public Component {
public:
    // Both pointers are borrowed and are filled in after addComponent. The operation reads panel
    // only when it runs, so they just have to be set before close().
    Animator* animator = nullptr;
    GameObject* panel = nullptr;
    void awake() override {
        defineOperation("HidePanel", [this] { panel->setActive(false); });
    }
    void close() {
        animator->setBool("in", false);
        animator->setBool("out", true);
        // The length is read in the same call that sets "out", before a frame can take the
        // transition. It is therefore the length of the state being left, not that of Out.
        invoke("HidePanel", animator->getCurrentAnimatorStateInfo(0).length + 0.1f);
    }
};

TEST_F(AnimatorTest, AMenuWaitsForTheCurrentStateLength) {
    auto& menu = app.scene->createObject("menu").addComponent<ClosingMenu>();
    menu.animator = &animator;
    menu.panel = &panel;
    animator.setBool("in", true);
    app.run(1.0f);

    menu.close();  // the current state is "In": 0.5 s + 0.1 s
    // At 0.55 s the 0.6 s delay hasn't passed although Out ended long before; the next 0.1 s takes
    // the total to 0.65 s and the panel is hidden.
    app.run(0.55f);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FLOAT_EQ(alpha, 0.0f) << "the 0.25 s out animation is over";
    app.run(0.1f);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(AnimatorTest, EnablingStartsAfreshUnlessToldToKeepState) {
    animator.setBool("in", true);
    app.run(0.3f);
    // Switching the object off and on drops both the state and the parameter values, which is why
    // "in" has to be set again for the second half.
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "Hidden");
    EXPECT_FALSE(animator.getBool("in"));

    animator.setKeepStateOnDisable(true);
    animator.setBool("in", true);
    app.run(0.3f);
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "In");
    EXPECT_TRUE(animator.getBool("in"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalisedTime) {
    // One frame of 1/60 s is 4/60 of Out's 0.25 s, so alpha has fallen from 0.5 by that much. For
    // In, 0.5 s long, the same frame is 2/60.
    animator.play("Out", 0, 0.5f);
    app.run(1.0f / 60.0f);
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "Out");
    EXPECT_NEAR(alpha, 0.5f - 4.0f / 60.0f, 0.01f);

    animator.play("In");  // any layer, from its beginning
    app.run(1.0f / 60.0f);
    EXPECT_NEAR(animator.getCurrentAnimatorStateInfo(0).normalizedTime, 2.0f / 60.0f, 1e-3f);

    LogCapture log;
    // An unknown state or parameter name is logged and otherwise ignored, so In stays current.
    animator.play("Nowhere", 0);
    animator.setBool("missing", true);
    EXPECT_TRUE(log.contains("Nowhere"));
    EXPECT_TRUE(log.contains("missing"));
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "In");
}

TEST_F(AnimatorTest, UpdateModeChoosesScaledOrRealTime) {
    animator.setBool("in", true);
    app.run(0.1f);
    Time::setTimeScale(0.0f);
    const float frozen = animator.getCurrentAnimatorStateInfo(0).normalizedTime;
    app.run(0.2f);
    EXPECT_FLOAT_EQ(animator.getCurrentAnimatorStateInfo(0).normalizedTime, frozen);

    animator.setUpdateMode(AnimatorUpdateMode::UnscaledTime);
    app.run(0.2f);
    // 0.2 s of real time is 0.4 of the 0.5 s state, added to the value that stood still at time
    // scale 0.
    EXPECT_NEAR(animator.getCurrentAnimatorStateInfo(0).normalizedTime, frozen + 0.4f, 0.01f);
}

// The excavator arm: a speed parameter drives the state, and the clip's end event reports
// the position reached and stops the arm.
TEST(AnimatorArm, SpeedParameterAndEndEventStopTheArm) {
    test::AnimTestScene app;
    GameObject& machine = app.scene->createObject("excavator");
    GameObject& boom = app.scene->createObject("boom", &machine);
    auto open = std::make_shared<AnimationClip>("BigOpen");
    // The channel path "boom" names the child object, while the animator sits on its parent.
    open->localEulerAngles("boom", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 40}}})
        .addEvent(1.0f, "BigArmPosition", "1");
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("BigArmSpeed").addInteger("BigArmPosition");
    AnimatorLayer& layer = c->addLayer("Arm");
    layer.addState("Idle", nullptr, 1.0f);
    // The state's rate comes from this parameter, so writing 0 to it holds the state where it is
    // without leaving it.
    layer.addState("BigOpen", open).speedParameter = "BigArmSpeed";

    auto& animator = machine.addComponent<Animator>(c);
    int calls = 0;
    auto& receiver = machine.addComponent<ClosingMenu>();  // any component may receive
    receiver.defineOperation("BigArmPosition", [&](const std::string& arg) {
        ++calls;
        animator.setInteger("BigArmPosition", std::stoi(arg));
        // The speed is changed from inside the event call, while the animator is being updated,
        // and has to hold for the frames that follow.
        animator.setFloat("BigArmSpeed", 0.0f);
    });

    animator.setFloat("BigArmSpeed", 2.0f);
    animator.play("BigOpen", 0, 0.0f);
    // At speed 2, 0.25 s covers half the 1 s clip and gives 20 of the 40 degrees. The next 0.3 s
    // brings clip time to 1.1 s, past the event at the end.
    app.run(0.25f);
    EXPECT_NEAR(boom.transform().localEulerAngles().z, 20.0f, 0.5f);
    EXPECT_EQ(calls, 0);
    app.run(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(animator.getInteger("BigArmPosition"), 1);
    EXPECT_NEAR(boom.transform().localEulerAngles().z, 40.0f, 1e-3f);
    const float stopped = animator.getCurrentAnimatorStateInfo(0).normalizedTime;
    app.run(0.5f);
    EXPECT_EQ(calls, 1) << "the event fires once";
    EXPECT_FLOAT_EQ(animator.getCurrentAnimatorStateInfo(0).normalizedTime, stopped);
}

TEST(AnimatorTransitions, ConditionsExitTimesAndTriggers) {
    test::AnimTestScene app;
    auto blink = std::make_shared<AnimationClip>("Blink", 0.5f, WrapMode::Loop);
    auto c = std::make_shared<AnimatorController>();
    c->addInteger("level").addFloat("speed").addTrigger("go");
    AnimatorLayer& layer = c->addLayer("Base");
    layer.addState("A", nullptr, 0.4f);
    layer.addState("B", blink);
    layer.addState("C", nullptr, 1.0f);
    layer.addTransition("A", "B", {{Mode::Equals, "level", 2}, {Mode::Greater, "speed", 0.5f}});
    layer.addTransition("B", "C", {{Mode::If, "go"}});
    // With no conditions, the exit time alone lets this transition go: 1.0 means one full length
    // of C, which is 1 s.
    AnimatorTransition& back = layer.addTransition("C", "A", {});
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    auto& animator = app.scene->createObject("x").addComponent<Animator>(c);

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* state;
    };
    // The steps build on each other. "level" stays 2 while "speed" is raised, and both keep their
    // values after the move to B.
    const Step steps[] = {
        {"level alone is not enough", [&] { animator.setInteger("level", 2); }, "A"},
        {"both conditions", [&] { animator.setFloat("speed", 1.0f); }, "B"},
        {"a trigger moves on", [&] { animator.setTrigger("go"); }, "C"},
    };
    for (const Step& s : steps) {
        s.act();
        app.run(0.1f);
        EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, s.state) << s.what;
    }
    EXPECT_FALSE(animator.getBool("go")) << "the transition used up the trigger";
    // C has run about 0.1 s since the trigger, so this brings it to 0.6 s. The next 0.5 s passes
    // the 1 s exit time, and since "level" and "speed" still hold, A hands over to B at once.
    app.run(0.5f);
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "C") << "exit time not reached";
    app.run(0.5f);
    EXPECT_EQ(animator.getCurrentAnimatorStateInfo(0).name, "B") << "back to A, then on to B";
    // B loops every 0.5 s, so more than 1.2 s in it is over two lengths; the normalised time is
    // not wrapped back to 0.
    app.run(1.2f);
    AnimatorStateInfo info = animator.getCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.loop);
    EXPECT_GT(info.normalizedTime, 2.0f) << "looping states keep counting";
}

}  // namespace
}  // namespace sw
