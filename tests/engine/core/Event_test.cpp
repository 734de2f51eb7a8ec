#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

using namespace sw;
using V = std::vector<std::string>;

namespace {

Event<int> testEvent{"testEvent"};
Event<bool, const std::string&> textEvent{"textEvent"};

// Listens to testEvent while enabled, as game components do, and records what it receives.
class Listener : public Component {
public:
    Listener(V& journal, std::string who, bool removeOnDisable = true)
        : journal_(journal), who_(std::move(who)), removeOnDisable_(removeOnDisable) {}
    void onEnable() override { testEvent.add(*this, &Listener::onTest); }
    void onDisable() override {
        if (removeOnDisable_)
            testEvent.remove(*this, &Listener::onTest);
    }
    void onTest(int value) {
        journal_.push_back(who_ + ":" + std::to_string(value));
        if (duringRaise)
            duringRaise();
    }
    void other(int value) { journal_.push_back(who_ + ".other:" + std::to_string(value)); }
    // Text taken by value: any parameter the event's arguments convert to is accepted.
    void onText(bool show, std::string text) {
        journal_.push_back(who_ + ":" + (show ? "show " : "hide ") + text);
    }
    std::function<void()> duringRaise;

private:
    V& journal_;
    std::string who_;
    bool removeOnDisable_;
};

struct EventFixture : ::testing::Test {
    V journal;
    Engine engine;
    Listener* a = nullptr;
    Listener* b = nullptr;
    Listener* c = nullptr;

    void SetUp() override {
        engine.scenes().registerScene(0, "Test", [this](Scene& s) {
            a = &s.createObject("a").addComponent<Listener>(journal, "a");
            b = &s.createObject("b").addComponent<Listener>(journal, "b");
            c = &s.createObject("c").addComponent<Listener>(journal, "c", false);
        });
        engine.scenes().loadSceneNow(0);
    }
    void TearDown() override {
        // The events are global: leave no handler behind for the next test. c does not remove
        // its own; the others leave with the scene.
        testEvent.remove(*c, &Listener::onTest);
        engine.scenes().activeScene()->unload();
        EXPECT_EQ(testEvent.handlerCount(), 0u);
    }
    V raise(int value) {
        journal.clear();
        testEvent.raise(value);
        return journal;
    }
};

}  // namespace

TEST_F(EventFixture, RaisesInOrderOfEnablingAndOncePerEnableCycle) {
    EXPECT_EQ(raise(1), (V{"a:1", "b:1", "c:1"}));

    // Disabled and enabled again: back on the list once, now at the end.
    a->gameObject().setActive(false);
    EXPECT_EQ(raise(2), (V{"b:2", "c:2"}));
    a->gameObject().setActive(true);
    EXPECT_EQ(raise(3), (V{"b:3", "c:3", "a:3"}));
    for (int i = 0; i < 3; ++i) {
        a->gameObject().setActive(false);
        a->gameObject().setActive(true);
    }
    EXPECT_EQ(raise(4), (V{"b:4", "c:4", "a:4"}));

    // Nobody listening: raising has no effect and returns.
    a->gameObject().setActive(false);
    b->gameObject().setActive(false);
    testEvent.remove(*c, &Listener::onTest);
    EXPECT_EQ(testEvent.handlerCount(), 0u);
    EXPECT_TRUE(raise(5).empty());
}

TEST_F(EventFixture, RemoveTakesTheMostRecentOccurrenceOfThatPairOnly) {
    testEvent.add(*a, &Listener::onTest);  // a twice: [a b c a]
    testEvent.add(*a, &Listener::other);   // same component, other method
    EXPECT_EQ(raise(1), (V{"a:1", "b:1", "c:1", "a:1", "a.other:1"}));

    testEvent.remove(*a, &Listener::onTest);  // drops the later a
    EXPECT_EQ(raise(2), (V{"a:2", "b:2", "c:2", "a.other:2"}));

    testEvent.remove(*b, &Listener::other);  // not on the list: no effect
    testEvent.remove(*a, &Listener::other);
    testEvent.remove(*a, &Listener::other);
    EXPECT_EQ(raise(3), (V{"a:3", "b:3", "c:3"}));
    EXPECT_TRUE(testEvent.contains(*a, &Listener::onTest));
    EXPECT_FALSE(testEvent.contains(*a, &Listener::other));
}

TEST_F(EventFixture, ChangesDuringARaiseTakeEffectOnTheNextRaise) {
    // a removes b and c, and adds b.other; this raise still runs b and c but not b.other.
    a->duringRaise = [&] {
        testEvent.remove(*b, &Listener::onTest);
        testEvent.remove(*c, &Listener::onTest);
        testEvent.add(*b, &Listener::other);
        a->duringRaise = nullptr;
    };
    EXPECT_EQ(raise(1), (V{"a:1", "b:1", "c:1"}));
    EXPECT_EQ(raise(2), (V{"a:2", "b.other:2"}));
    testEvent.remove(*b, &Listener::other);

    // A handler that raises the event again runs the nested raise to completion first.
    b->duringRaise = [&] {
        b->duringRaise = nullptr;
        testEvent.raise(9);
    };
    testEvent.add(*b, &Listener::onTest);
    EXPECT_EQ(raise(3), (V{"a:3", "b:3", "a:9", "b:9"}));
}

TEST_F(EventFixture, FreedComponentIsNeverCalledAndItsForgottenRemovalIsLoggedOnce) {
    Scene& scene = *engine.scenes().activeScene();
    // c never removes its handler; b does. Destroy both, plus an owner of a function handler.
    int functionCalls = 0;
    GameObject& owner = scene.createObject("owner");
    testEvent.add(owner, [&](int) { ++functionCalls; });
    scene.destroy(b->gameObject());
    scene.destroy(c->gameObject());
    scene.destroy(owner);
    // Destruction is deferred: until the frame end the components are still called.
    EXPECT_EQ(raise(1), (V{"a:1", "b:1", "c:1"}));
    EXPECT_EQ(functionCalls, 1);
    scene.flushDestroys();
    b = c = a;  // the test no longer touches the freed ones

    LogCapture log;
    EXPECT_EQ(raise(2), (V{"a:2"}));
    EXPECT_EQ(raise(3), (V{"a:3"}));
    EXPECT_EQ(functionCalls, 1);
    EXPECT_EQ(log.count("forgotten removal"), 2);  // c's handler and the function's
    EXPECT_EQ(testEvent.handlerCount(), 1u);
}

TEST_F(EventFixture, FunctionHandlersAreRemovedByIdAndArgumentsConvert) {
    V texts;
    const auto id = textEvent.add(*a, [&](bool show, const std::string& text) {
        texts.push_back((show ? "+" : "-") + text);
    });
    textEvent.add(*b, &Listener::onText);
    textEvent.raise(true, "把沙子放到指定地点");
    textEvent.remove(id);
    textEvent.remove(id);  // already gone: no effect
    textEvent.raise(false, "");
    textEvent.remove(*b, &Listener::onText);
    EXPECT_EQ(texts, (V{"+把沙子放到指定地点"}));
    EXPECT_EQ(journal, (V{"b:show 把沙子放到指定地点", "b:hide "}));
    EXPECT_EQ(textEvent.handlerCount(), 0u);
}
