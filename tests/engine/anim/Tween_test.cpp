/*
 * Checks the easing curves, a single Tween stepped by hand, and a Tweener component that runs
 * tweens as the scene advances. The Tweener tests start tweens on a button's transform or on a
 * plain float through a setter, let app.run move them, and read the result. They also cover how
 * tweens end: by running out, by cancel or complete, or because their target is gone.
 */
#include "engine/anim/Tweener.h"

#include <gtest/gtest.h>

#include "AnimTestScene.h"
#include "engine/core/GameObject.h"

namespace sw {
namespace {

TEST(Easing, EveryEaseRunsFromZeroToOne) {
    const Ease all[] = {Ease::Linear,    Ease::SmoothStep, Ease::InQuad,     Ease::OutQuad,
                        Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
                        Ease::InOutSine, Ease::OutBack,    Ease::OutElastic, Ease::OutBounce};
    for (Ease e : all) {
        EXPECT_NEAR(Easing::evaluate(e, 0.0f), 0.0f, 1e-5f) << int(e);
        EXPECT_NEAR(Easing::evaluate(e, 1.0f), 1.0f, 1e-5f) << int(e);
        EXPECT_EQ(Easing::evaluate(e, 2.0f), Easing::evaluate(e, 1.0f)) << "clamped";
    }
    // Shapes: the in-out eases are symmetric, "out" eases lead, OutBack overshoots.
    for (Ease e : {Ease::SmoothStep, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine})
        EXPECT_NEAR(Easing::evaluate(e, 0.5f), 0.5f, 1e-5f) << int(e);
    // A quadratic ease out is at 1 - 0.7 * 0.7 = 0.51 at 0.3, ahead of linear; a cubic ease in is
    // at 0.027, far behind.
    EXPECT_GT(Easing::evaluate(Ease::OutQuad, 0.3f), 0.3f);
    EXPECT_LT(Easing::evaluate(Ease::InCubic, 0.3f), 0.3f);
    float most = 0.0f;
    // The overshoot lies inside the range, as the curve ends on exactly 1, so it takes sampling to
    // find it.
    for (float t = 0.0f; t <= 1.0f; t += 0.01f)
        most = std::max(most, Easing::evaluate(Ease::OutBack, t));
    EXPECT_GT(most, 1.05f);
}

TEST(Tween, WaitsItsDelayThenMovesToTheEnd) {
    Tween t(10.0f, 20.0f, 1.0f, Ease::Linear, 0.5f);
    EXPECT_FLOAT_EQ(t.step(0.4f), 10.0f);
    EXPECT_FALSE(t.started());
    // The steps add up to 0.75 s. The part beyond the 0.5 s delay counts as movement, so the tween
    // is a quarter of the way from 10 to 20.
    EXPECT_FLOAT_EQ(t.step(0.35f), 12.5f);
    EXPECT_FLOAT_EQ(t.step(5.0f), 20.0f);
    EXPECT_TRUE(t.finished());

    // With a duration of 0 even a step of 0 s lands on the end value.
    Tween instant(1.0f, 3.0f, 0.0f);
    EXPECT_FLOAT_EQ(instant.step(0.0f), 3.0f);
}

class TweenerTest : public ::testing::Test {
protected:
    test::AnimTestScene app;
    GameObject& button = app.scene->createObject("button");
    Tweener& tweener = app.scene->createObject("ui").addComponent<Tweener>();
};

TEST_F(TweenerTest, PressFeedbackScalesBackOnRealTimeWhileTheGameIsFrozen) {
    Time::setTimeScale(0.0f);
    int completed = 0;
    TweenOptions options;
    options.from = Vector3{0.8f, 0.8f, 0.8f};
    options.unscaledTime = true;
    options.onComplete = [&] { ++completed; };
    const auto id = tweener.localScale(button, {1, 1, 1}, 0.2f, options);
    // The start value is applied by the call itself, before a frame runs, so the button never
    // shows its old scale first.
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 0.8f);
    app.run(0.1f);
    const float mid = button.transform().localScale().x;
    // OutQuad has covered 0.75 at half time: 0.8 + 0.2 * 0.75 = 0.95. A linear ease would be at
    // 0.9.
    EXPECT_GT(mid, 0.9f) << "OutQuad is past halfway at half time";
    EXPECT_LT(mid, 1.0f);
    EXPECT_TRUE(tweener.isRunning(id));
    app.run(0.2f);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweener.runningCount(), 0);
}

TEST_F(TweenerTest, ScaledTweensStandStillAtTimeScaleZero) {
    float value = 0.0f;
    TweenOptions linear;
    linear.ease = Ease::Linear;
    tweener.tween(
        0.0f, 1.0f, 0.5f, [&](float v) { value = v; }, linear);
    app.run(0.25f);
    EXPECT_NEAR(value, 0.5f, 0.01f);
    Time::setTimeScale(0.0f);
    app.run(0.5f);
    EXPECT_NEAR(value, 0.5f, 0.01f);
    Time::setTimeScale(1.0f);
    app.run(0.3f);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenerTest, CancelCompleteChainingAndVanishedTargets) {
    float value = 0.0f;
    const auto a = tweener.tween(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    app.run(0.1f);
    // Cancelling leaves the value where it was and doesn't jump to the end.
    tweener.cancel(a);
    const float held = value;
    app.run(0.5f);
    EXPECT_FLOAT_EQ(value, held);

    // A completion may start the next tween (a chain), and complete() jumps to the end.
    TweenOptions first;
    // The new tween is added from inside complete(), so the tweener's list must cope with growing
    // while a completion runs. The value is still 1 afterwards because the second tween starts
    // there.
    first.onComplete = [&] { tweener.tween(1.0f, 5.0f, 0.1f, [&](float v) { value = v; }); };
    const auto b = tweener.tween(
        0.0f, 1.0f, 1.0f, [&](float v) { value = v; }, first);
    tweener.complete(b);
    EXPECT_FLOAT_EQ(value, 1.0f);
    app.run(0.2f);
    EXPECT_FLOAT_EQ(value, 5.0f);

    // A tween whose target is destroyed does nothing more.
    GameObject& doomed = app.scene->createObject("doomed");
    tweener.localPosition(doomed, {0, 5, 0}, 1.0f);
    app.scene->destroy(doomed);
    app.run(1.2f);
    EXPECT_EQ(tweener.runningCount(), 0);

    tweener.localEulerAngles(button, {0, 90, 0}, 1.0f);
    // Tweens are found by their target here, and the count drops without a frame being run.
    tweener.cancelFor(button);
    EXPECT_EQ(tweener.runningCount(), 0);
}

}  // namespace
}  // namespace sw
