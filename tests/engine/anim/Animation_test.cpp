/*
 * Plays short clips on one scene object and checks the pose, the events and the playing flag after
 * set stretches of run time. The fixture puts an EventLog and an Animation on the same object, so
 * a clip's events end up as strings in the log while its float channel reaches alpha through the
 * callback bound in SetUp. The tests add clips, advance the scene with app.run and compare what
 * came out.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sw {
namespace {

// Records the operations clip events call on it.
class EventLog : public Component {
public:
    std::vector<std::string> calls;
    void awake() override {
        defineOperation("ResetRay", [this] { calls.push_back("ResetRay"); });
        defineOperation("Mark", [this](const std::string& arg) { calls.push_back("Mark " + arg); });
    }
};

class AnimationTest : public ::testing::Test {
protected:
    test::AnimTestScene app;
    GameObject& beam = app.scene->createObject("beam");
    EventLog& log = beam.addComponent<EventLog>();
    Animation& animation = beam.addComponent<Animation>();
    // Starts outside the curve's 0 to 1 range, so a callback that was never called can't pass for
    // a real value.
    float alpha = -1.0f;

    // A 1 s fade out with an event at its start and one at its end.
    std::shared_ptr<AnimationClip> fade(WrapMode mode) {
        // The length is passed as -1, yet the expectations below need the clip to last 1 s, where
        // its last key and last event sit.
        auto clip = std::make_shared<AnimationClip>("RayAlphaCurve", -1.0f, mode);
        clip->floatChannel("AlphaCurve", {{0.0f, 1.0f}, {1.0f, 0.0f}})
            .addEvent(0.0f, "Mark", "start")
            .addEvent(1.0f, "ResetRay");
        return clip;
    }
    void SetUp() override {
        animation.bindFloat("AlphaCurve", [this](float a) { alpha = a; });
    }
};

TEST_F(AnimationTest, OncePlaysAtItsSpeedCallsEventsAndStopsOnTheLastPose) {
    animation.addClip(fade(WrapMode::Once));
    animation.state("RayAlphaCurve")->speed = 2.0f;
    app.run(0.1f);  // plays automatically
    EXPECT_TRUE(animation.isPlaying("RayAlphaCurve"));
    EXPECT_NEAR(alpha, 0.8f, 0.01f);
    EXPECT_EQ(log.calls, std::vector<std::string>{"Mark start"});

    // 0.55 s at speed 2 is 1.1 s of clip time, past the 1 s end, so the end event fires and the
    // pose stays on the last key.
    app.run(0.45f);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Mark start", "ResetRay"}));
    app.run(0.5f);
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST_F(AnimationTest, LoopAndPingPongRepeatTheirEvents) {
    struct Case {
        WrapMode mode;
        float alphaAt1_25;  // value 1.25 s after the start
        int resets;         // ResetRay calls in 2.1 s
        int starts;         // "Mark start" calls in 2.1 s
    };
    // At 1.25 s Loop is at clip time 0.25 (alpha 0.75), while PingPong is on its way back at 0.75
    // (alpha 0.25). Within 2.1 s Loop meets its end at 1 and 2 s and its start at 0, 1 and 2 s;
    // PingPong meets its end at 1 s and its start at 0 and 2 s.
    for (const Case& c :
         {Case{WrapMode::Loop, 0.75f, 2, 3}, Case{WrapMode::PingPong, 0.25f, 1, 2}}) {
        log.calls.clear();
        animation.addClip(fade(c.mode));
        animation.play("RayAlphaCurve");
        app.run(1.25f);
        EXPECT_NEAR(alpha, c.alphaAt1_25, 0.01f);
        app.run(0.85f);
        EXPECT_TRUE(animation.isPlaying());
        EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "ResetRay"), c.resets);
        EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "Mark start"), c.starts)
            << ::testing::PrintToString(log.calls);
    }
}

TEST_F(AnimationTest, PlayStopAndChoiceOfClip) {
    auto bob = std::make_shared<AnimationClip>("Bob", 1.0f, WrapMode::Loop);
    bob->localPosition("", {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1.0f, {0, 0, 0}}});
    animation.setPlayAutomatically(false);
    // The name given here replaces the clip's own for lookups, and this clip stays the default
    // after Bob is added.
    animation.addClip(fade(WrapMode::ClampForever), "fade");
    animation.addClip(bob);
    app.run(0.1f);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.clipName(), "fade");
    EXPECT_EQ(animation.clipCount(), 2);

    EXPECT_TRUE(animation.play("Bob"));
    app.run(0.25f);
    EXPECT_NEAR(beam.transform().localPosition().y, 0.5f, 0.01f);
    EXPECT_TRUE(animation.play());  // the default clip, stopping Bob
    EXPECT_FALSE(animation.isPlaying("Bob"));
    app.run(2.0f);
    EXPECT_TRUE(animation.isPlaying("fade")) << "clamp-forever keeps playing";
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    animation.stop();
    EXPECT_FALSE(animation.isPlaying());

    LogCapture captured;
    EXPECT_FALSE(animation.play("nothing"));
    EXPECT_TRUE(captured.contains("nothing"));
}

TEST_F(AnimationTest, EventsWithoutReceiverAreLoggedAndRealTimeIsOptional) {
    auto clip = std::make_shared<AnimationClip>("Ping", 0.2f);
    clip->addEvent(0.1f, "NoSuchOperation");
    animation.addClip(clip);
    animation.setUnscaledTime(true);
    Time::setTimeScale(0.0f);
    // Capturing has to begin before the run that reaches the event at 0.1 s.
    LogCapture captured;
    app.run(0.15f);
    EXPECT_TRUE(captured.contains("NoSuchOperation"));
}

}  // namespace
}  // namespace sw
