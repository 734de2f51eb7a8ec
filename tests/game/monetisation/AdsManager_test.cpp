// The advert and money manager on its persistent object: start-up keys, host answers, rewards,
// cool-downs and toasts.

#include "AdsFixture.h"

#include <limits>

#include "engine/core/Scene.h"
#include "game/core/SaveKeys.h"

using namespace adstest;
using game::AdsManager;

namespace {

using AdsManagerTest = AdsFixture;

TEST_F(AdsManagerTest, StartUpWritesItsKeysAndAsksTheHostTwoSecondsLater) {
    startGame();
    EXPECT_EQ(sw::Store::readInt("coin1", -1), 0);
    EXPECT_TRUE(sw::Store::hasKey(AdsManager::addMoneyByGG));
    EXPECT_EQ(sw::Store::readText("freeCoinsTime"), std::to_string(kStart));
    EXPECT_TRUE(calls.empty());
    runSeconds(1.9f);
    EXPECT_EQ(count("getGGType"), 0);
    runSeconds(0.2f);
    EXPECT_EQ(methods(), std::vector<std::string>{"getGGType"});
}

TEST_F(AdsManagerTest, OneAdvertObjectAcrossScenes) {
    startGame();
    AdsManager* first = AdsManager::instance();
    ASSERT_NE(first, nullptr);
    engine->scenes().loadScene(0);  // the same scene again, with its own CreateAD
    engine->runFrames(3);
    EXPECT_EQ(AdsManager::instance(), first);
    int managers = 0;
    for (auto& g : engine->scenes().persistentScene().objects())
        managers += g->name() == "AdsManager";
    for (auto& g : engine->scenes().activeScene()->objects())
        managers += g->name() == "AdsManager";
    EXPECT_EQ(managers, 1);
}

TEST_F(AdsManagerTest, SetGGTypeReadsDecimalsAndStartsTheBannerOnlyForOneToThree) {
    struct Case {
        const char* text;
        int mode;     // ggType afterwards (it starts at 0)
        bool banner;  // a banner timer started
    };
    const Case cases[] = {{"1", 1, true},   {"2", 2, true},    {"3", 3, true},
                          {"0", 0, false},  {"+3", 3, false},  {"-1", -1, false},
                          {"7", 7, false},  {"x", 0, false},   {"", 0, false},
                          {" 1", 0, false}, {"1.0", 0, false}, {"99999999999", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        resetClassState();
        AdsManager::clock = [this] { return nowTicks; };
        calls.clear();
        startGame();
        hostSays("AdsManager", "setGGType", c.text);
        EXPECT_EQ(AdsManager::ggType, c.mode);
        runSeconds(1.1f);
        EXPECT_EQ(count("showBanner1"), c.banner ? 1 : 0);
        engine.reset();
    }
}

TEST_F(AdsManagerTest, BannerRepeatsEvery120Seconds) {
    startGame();
    hostSays("AdsManager", "setGGType", "2");
    runSeconds(1.1f);
    EXPECT_EQ(count("showBanner1"), 1);
    runSeconds(119.0f);
    EXPECT_EQ(count("showBanner1"), 1);
    runSeconds(1.0f);
    EXPECT_EQ(count("showBanner1"), 2);
}

TEST_F(AdsManagerTest, AddMoneySaturatesAtTheIntegerRange) {
    startGame();
    ads().addMoney(700);
    EXPECT_EQ(AdsManager::money(), 700);
    ads().addMoney(-200);
    EXPECT_EQ(AdsManager::money(), 500);
    ads().addMoney(std::numeric_limits<int>::max());
    EXPECT_EQ(AdsManager::money(), std::numeric_limits<int>::max());
    ads().addMoney(500);
    EXPECT_EQ(AdsManager::money(), std::numeric_limits<int>::max());
    sw::Store::writeInt("coin1", std::numeric_limits<int>::min() + 10);
    ads().addMoney(-100);
    EXPECT_EQ(AdsManager::money(), std::numeric_limits<int>::min());
}

}  // namespace
