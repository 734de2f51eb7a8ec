// The host's door into the game: only the protocol's (object, operation) pairs are reachable,
// messages wait for the start of a frame, and drops are logged once per name.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/HostBridge.h"

namespace {

// Records the operations it is called with; defines one of the protocol's operations and one
// that is not in it.
class Receiver : public sw::Component {
public:
    std::vector<std::string> got;
    // Every receiver defines all three operations, whatever its object is called. A pair such as
    // ShopManager with setGGType therefore exists on the component, and only the protocol's list
    // can be what stops it.
    void awake() override {
        defineOperation("setGGType",
                        [this](const std::string& a) { got.push_back("setGGType " + a); });
        defineOperation("getgg", [this] { got.push_back("getgg"); });
        defineOperation("haveSkinByGGHandler",
                        [this](const std::string& a) { got.push_back("skin " + a); });
    }
};

// The builder fills in both pointers while the scene loads; they stay good as long as that scene
// does. The queue is static, so it is cleared both before and after each test.
struct Bridge : ::testing::Test {
    sw::Engine engine;
    Receiver* ads = nullptr;
    Receiver* shop = nullptr;
    Bridge() {
        sw::HostBridge::clear();
        engine.scenes().registerScene(0, "S", [this](sw::Scene& s) {
            ads = &s.createObject("AdsManager").addComponent<Receiver>();
            shop = &s.createObject("ShopManager").addComponent<Receiver>();
            sw::GameObject& parent = s.createObject("Canvas");
            s.createObject("AdsManager2", &parent).addComponent<Receiver>();
        });
        engine.scenes().loadSceneNow(0);
    }
    ~Bridge() override { sw::HostBridge::clear(); }
};

TEST_F(Bridge, OnlyTheProtocolsPairsAreReached) {
    struct Case {
        sw::HostMessage m;
        bool reached;
    };
    // The two entries of 300 characters show that an overlong argument or object name is dropped
    // even when the rest of the pair is right.
    const Case cases[] = {
        {{"AdsManager", "setGGType", "2"}, true},
        {{"ShopManager", "haveSkinByGGHandler", "5"}, true},
        {{"AdsManager", "getgg", ""}, false},  // defined, but not the host's to call
        {{"ShopManager", "setGGType", "1"}, false},
        {{"AdsManager", "haveSkinByGGHandler", "1"}, false},
        {{"Canvas/AdsManager2", "setGGType", "1"}, false},  // paths are not names
        {{"adsmanager", "setGGType", "1"}, false},
        {{"AdsManager", "setggtype", "1"}, false},
        {{"SignManager", "doubleSignClickHandler", ""}, false},  // listed; no such object here
        {{"AdsManager", "setGGType", std::string(300, '1')}, false},
        {{std::string(300, 'A'), "setGGType", "1"}, false},
    };
    for (const Case& c : cases) {
        // Cuts the object name so that the 300-letter one does not flood the trace.
        SCOPED_TRACE(c.m.object.substr(0, 20) + "." + c.m.operation);
        const size_t before = ads->got.size() + shop->got.size();
        sw::HostBridge::post(c.m);
        // The return value counts messages that reached an operation, not those taken from the
        // queue. It also covers AdsManager2, whose list is not part of the sums here.
        EXPECT_EQ(sw::HostBridge::deliver(), c.reached ? 1 : 0);
        EXPECT_EQ(ads->got.size() + shop->got.size() - before, c.reached ? 1u : 0u);
    }
    EXPECT_EQ(ads->got, std::vector<std::string>{"setGGType 2"});
    EXPECT_EQ(shop->got, std::vector<std::string>{"skin 5"});
}

TEST_F(Bridge, DropsAreLoggedOncePerName) {
    // The capture has to exist before the first post, so that a drop is seen whether it is logged
    // at posting or at delivery.
    sw::LogCapture log;
    for (int i = 0; i < 5; ++i) {
        // The argument runs from 0 to 4 but is not part of the name, so the five drops still make
        // one line. Another test drops the same pair, so HostBridge::clear() must also forget
        // which names were logged.
        sw::HostBridge::post({"AdsManager", "getgg", std::to_string(i)});
        sw::HostBridge::post({"Nobody", "setGGType", "1"});
    }
    sw::HostBridge::post({"Bad\x01\nName", "op", ""});
    sw::HostBridge::deliver();
    EXPECT_EQ(log.count("AdsManager.getgg"), 1);
    EXPECT_EQ(log.count("Nobody.setGGType"), 1);
    EXPECT_EQ(log.count("Bad??Name.op"), 1);  // control characters never reach the log
}

TEST_F(Bridge, MessagesFromAnyThreadWaitForTheStartOfAFrame) {
    struct Deliver : sw::EngineHooks {
        void beginFrame() override { sw::HostBridge::deliver(); }
    } hooks;
    engine.addHooks(&hooks);
    std::thread host([] {
        for (int i = 0; i < 100; ++i)
            sw::HostBridge::post({"AdsManager", "setGGType", std::to_string(i % 4)});
    });
    // After the join all 100 messages are posted and no other thread is running, so the checks
    // read settled values.
    host.join();
    EXPECT_TRUE(ads->got.empty());
    EXPECT_EQ(sw::HostBridge::pending(), 100u);
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(ads->got.size(), 100u);
    // The order of posting is kept: the last message has i = 99, and 99 % 4 is 3.
    EXPECT_EQ(ads->got.back(), "setGGType 3");
    // The hooks object is local and dies before the fixture's engine, so it must be taken out
    // here.
    engine.removeHooks(&hooks);
}

TEST(HostCalls, AreLoggedWithTheIntegerTheirMethodReads) {
    // Empties the record of calls made by earlier tests, which would spoil the count below.
    sw::HostActivity::takeCalls();
    sw::HostActivity::setStaticInt("ggtp", 6);
    sw::HostActivity::setStaticInt("skinID", 3);
    for (std::string_view m : sw::HostActivity::kMethods)
        sw::HostActivity::call(m);
    const std::vector<sw::HostCall> calls = sw::HostActivity::takeCalls();
    ASSERT_EQ(calls.size(), 8u);
    for (const sw::HostCall& c : calls) {
        SCOPED_TRACE(c.method);
        // Both of these read "ggtp" and the skin advert reads "skinID"; the other methods carry no
        // value at all.
        if (c.method == "showad" || c.method == "showVideo")
            EXPECT_EQ(c.value, 6);
        else if (c.method == "showadOfSkin")
            EXPECT_EQ(c.value, 3);
        else
            EXPECT_FALSE(c.value.has_value());
    }
    EXPECT_TRUE(sw::HostActivity::takeCalls().empty());
    // The integers are static, so they go back to 0 for the tests that follow.
    sw::HostActivity::setStaticInt("ggtp", 0);
    sw::HostActivity::setStaticInt("skinID", 0);
}

}  // namespace
