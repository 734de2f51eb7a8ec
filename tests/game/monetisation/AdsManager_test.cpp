// The advert and money manager on its persistent object: start-up keys, host answers, rewards,
// cool-downs and toasts.

#include "AdsFixture.h"

#include <limits>
#include <optional>

#include "engine/core/Scene.h"
#include "game/core/SaveKeys.h"

using namespace adstest;
using game::AdsManager;

namespace {

using AdsManagerTest = AdsFixture;

// The clock in AdsFixture stands still unless a test moves it, so the saved ready moment is
// exactly kStart. Waiting is counted in frames instead: startGame runs 1, 1.9 s adds 114 and 0.2 s
// adds 12, which puts the two checks at about 1.92 s and 2.12 s, on either side of the two-second
// mark.
TEST_F(AdsManagerTest, StartUpWritesItsKeysAndAsksTheHostTwoSecondsLater) {
    startGame();
    EXPECT_EQ(sw::Store::readInt("coin1", -1), 0);
    EXPECT_TRUE(sw::Store::hasKey(AdsManager::addMoneyByGG));
    EXPECT_EQ(sw::Store::readText("freeCoinsTime"), std::to_string(kStart));
    EXPECT_TRUE(calls.empty());
    runSeconds(1.9f);
    EXPECT_EQ(count("getGGType"), 0);
    runSeconds(0.2f);
    // Comparing the whole list, not a count, also fails the test if start-up asks the host for
    // something else.
    EXPECT_EQ(methods(), std::vector<std::string>{"getGGType"});
}

TEST_F(AdsManagerTest, OneAdvertObjectAcrossScenes) {
    startGame();
    AdsManager* first = AdsManager::instance();
    ASSERT_NE(first, nullptr);
    // The reload builds another CreateAD while the first advert object is still alive; the three
    // frames after it give the scene change time to happen.
    engine->scenes().loadScene(0);  // the same scene again, with its own CreateAD
    engine->runFrames(3);
    EXPECT_EQ(AdsManager::instance(), first);
    int managers = 0;
    // Both scenes are searched because the pointer check above would miss a second object that
    // exists without having become instance().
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
    // The banner goes by the text and not by the number: "+3" reads as mode 3 and still starts
    // none. Readable values outside 1 to 3, such as 7 and -1, are stored as they are. Text that
    // cannot be read whole, has a leading space or does not fit an int leaves the mode at 0.
    const Case cases[] = {{"1", 1, true},   {"2", 2, true},    {"3", 3, true},
                          {"0", 0, false},  {"+3", 3, false},  {"-1", -1, false},
                          {"7", 7, false},  {"x", 0, false},   {"", 0, false},
                          {" 1", 0, false}, {"1.0", 0, false}, {"99999999999", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Class-wide values outlive the engine, so without this the mode of one case would be the
        // starting mode of the next. The reset also clears the clock, which is why it is set again
        // before startGame.
        resetClassState();
        AdsManager::clock = [this] { return nowTicks; };
        calls.clear();
        startGame();
        hostSays("AdsManager", "setGGType", c.text);
        EXPECT_EQ(AdsManager::ggType, c.mode);
        // 66 frames, enough for the first banner. The host is asked for its mode only at two
        // seconds, so the answer given here comes ahead of the question.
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
    // This wait ends about 120.1 s after the answer and the next one at about 121.1 s, so the
    // second banner has to fall between the two, 120 s after a first one shown at about 1 s.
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
    // 500 plus the largest int does not fit, so the sum stops at the limit instead of wrapping
    // round to a negative balance.
    ads().addMoney(std::numeric_limits<int>::max());
    EXPECT_EQ(AdsManager::money(), std::numeric_limits<int>::max());
    ads().addMoney(500);
    EXPECT_EQ(AdsManager::money(), std::numeric_limits<int>::max());
    // Writing the key directly also shows that addMoney starts from the stored balance: from a
    // remembered one, still at the maximum, taking 100 away would not end at the minimum.
    sw::Store::writeInt("coin1", std::numeric_limits<int>::min() + 10);
    ads().addMoney(-100);
    EXPECT_EQ(AdsManager::money(), std::numeric_limits<int>::min());
}

}  // namespace

namespace {

using CoinButtons = AdsFixture;

TEST_F(CoinButtons, ShowOnlyInModesOneAndThree) {
    startWithCoinButtons();
    // Before the host's first answer (mode 0) every coin button is hidden.
    EXPECT_FALSE(countdown().activeSelf());
    EXPECT_FALSE(plain().activeSelf());
    // The order matters: mode 2 must hide buttons that mode 1 had shown, 3 must bring them back,
    // and the closing 0 must hide them again, so being shown once is never enough.
    for (auto [mode, shown] : {std::pair{"1", true}, {"2", false}, {"3", true}, {"0", false}}) {
        SCOPED_TRACE(mode);
        hostSays("AdsManager", "setGGType", mode);
        // hostSays has already run the frame that delivered the answer; this one gives the buttons
        // a whole frame under the new mode.
        frame();
        EXPECT_EQ(countdown().activeSelf(), shown);
        EXPECT_EQ(plain().activeSelf(), shown);
    }
}

TEST_F(CoinButtons, CountdownShowsMinutesAndSecondsAndIsReadyOnlyAtZero) {
    startWithCoinButtons();
    hostSays("AdsManager", "setGGType", "1");
    frame();
    EXPECT_EQ(countdownText(), "就绪");  // FreeCoinsTime starts at tick 0: ready after a start
    EXPECT_TRUE(countdownButton().interactable());
    EXPECT_TRUE(countdownAnimating());
    EXPECT_TRUE(plain().getComponent<sw::Button>()->interactable());

    struct Case {
        int64_t remaining;  // ticks
        const char* text;
        bool ready;
    };
    // Parts of a second are cut off, not rounded: 299.5 s reads 04:59. In the last row 7507 s is 2
    // h 5 min 7 s, and only 05:07 is displayed. That row must stay last, because the field checks
    // after the loop read what it leaves behind.
    const Case cases[] = {
        {240 * kSecond, "04:00", false},
        {(4 * 60 + 59) * kSecond + kSecond / 2, "04:59", false},
        {kSecond / 2, "00:00", false},  // not ready until the whole remaining time is gone
        {1, "00:00", false},
        {0, "就绪", true},
        {-3600 * kSecond, "就绪", true},
        {(2 * 3600 + 5 * 60 + 7) * kSecond, "05:07", false},  // hours are not shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The ready moment is set relative to a clock that does not advance, so the next frame
        // sees exactly c.remaining ticks, even when that is a single one.
        ads().FreeCoinsTime = nowTicks + c.remaining;
        frame();
        EXPECT_EQ(countdownText(), c.text);
        EXPECT_EQ(countdownButton().interactable(), c.ready);
        EXPECT_EQ(countdownAnimating(), c.ready);
        // The plain button has no countdown of its own but waits for the same moment as the one
        // that has.
        EXPECT_EQ(plain().getComponent<sw::Button>()->interactable(), c.ready);
        EXPECT_EQ(plain().getComponent<sw::Animator>()->enabled(), c.ready);
    }
    // The hours are still worked out although the text leaves them out.
    EXPECT_EQ(ads()._timerRemainingHours, 2);
    EXPECT_EQ(ads()._timerRemainingMinutes, 5);
    EXPECT_EQ(ads()._timerRemainingSeconds, 7);
}

TEST_F(CoinButtons, AClickAsksForTheFreeCoinsVideoWhateverElseWasOnTheButton) {
    startWithCoinButtons();
    hostSays("AdsManager", "setGGType", "3");
    int foreign = 0;
    // Added after the buttons were set up, so it is the next frame that has to remove it. The
    // single listener counted below also shows that the manager's own click handler does not pile
    // up frame by frame, which would make one click ask for several videos.
    countdownButton().onClick.addListener([&] { ++foreign; });
    frame();
    countdownButton().onClick.invoke();
    plain().getComponent<sw::Button>()->onClick.invoke();
    EXPECT_EQ(foreign, 0);
    EXPECT_EQ(countdownButton().onClick.listenerCount(), 1u);
    ASSERT_EQ(count("showVideo"), 2);
    EXPECT_EQ(calls.back().ggtp, 1);
    EXPECT_EQ(sw::Toasts::takeShown(),
              (std::vector<std::string>{"完整观看视频广告可获得免费钞票奖励",
                                        "完整观看视频广告可获得免费钞票奖励"}));
}

TEST_F(CoinButtons, ThreeRewardsADayHideTheButtons) {
    startWithCoinButtons();
    hostSays("AdsManager", "setGGType", "1");
    // Each reward moves the saved moment on by five minutes, so three of them reach only fifteen
    // minutes after tick 0, still far before kStart.
    sw::Store::writeText("freeCoinsTime", "0");  // a moment long past: ready again at once
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        frame();
        // Checked before the reward, so the button is visible with 0, 1 and 2 rewards taken and
        // disappears at 3.
        EXPECT_TRUE(countdown().activeSelf());
        hostSays("AdsManager", "addCoinsHandler");
        EXPECT_EQ(AdsManager::freeCoinsToday(), i);
    }
    frame();
    EXPECT_FALSE(countdown().activeSelf());
    EXPECT_FALSE(plain().activeSelf());
    EXPECT_EQ(AdsManager::money(), 1500);
    // A new day's key starts at 0 again.
    const std::string today = AdsManager::addMoneyByGG;
    // addMoneyByGG holds the name of the store key that counts the day's rewards. Pointing it at
    // another date finds no count there, which reads as 0, so the buttons return without anything
    // being erased.
    AdsManager::addMoneyByGG = game::SaveKeys::addMoneyByGG.key("2031/1/1");
    frame();
    EXPECT_TRUE(countdown().activeSelf());
    AdsManager::addMoneyByGG = today;
}

TEST_F(CoinButtons, MoneyReadOutsRefreshEveryThirtiethFrame) {
    startWithCoinButtons();
    sw::Text& money = *find("Canvas/FreeCoinsMoney/Amount")->getComponent<sw::Text>();
    EXPECT_EQ(money.text, "0");
    sw::Store::writeInt("coin1", 1234);
    // Stops one frame short of a multiple of 30, so the old amount must still be displayed and the
    // very next frame must replace it.
    while (sw::Time::frameCount() % 30 != 29)
        frame();
    EXPECT_EQ(money.text, "0");
    frame();
    EXPECT_EQ(money.text, "1234");
}

TEST_F(CoinButtons, SlotsOfAnUnloadedSceneAreSkipped) {
    startWithCoinButtons();
    hostSays("AdsManager", "setGGType", "1");
    // This scene has no slots to lend, while the manager lives on in the persistent scene with
    // those of the old one. Its per-frame work must cope with slots whose get() has become null.
    engine->scenes().registerScene(1, "Empty", [](sw::Scene& s) { game::CreateAD::placeIn(s); });
    engine->scenes().loadScene(1);
    engine->runFrames(40);  // through a money refresh
    EXPECT_EQ(ads().addMoneyGG1[0].get(), nullptr);
    EXPECT_EQ(ads().moneyTexts[0].get(), nullptr);
}

using Rewards = AdsFixture;

TEST_F(Rewards, FreeCoinsPayAndMoveTheReadyMomentOnFromTheSavedOne) {
    struct Case {
        const char* name;
        std::optional<std::string> saved;  // "freeCoinsTime" before the reward (none: missing)
        int64_t expectedReady;             // FreeCoinsTime afterwards
    };
    const int64_t fiveMinutes = 300 * kSecond;
    // The five minutes are added to the saved moment, not to the present one. A day-old moment
    // therefore stays in the past and the next reward is ready at once, while one already five
    // minutes ahead moves to ten. Text that is no number, or one too large for 64 bits, counts as
    // the start moment, as on a fresh install.
    const Case cases[] = {
        // A fresh install saved the start moment: five minutes after it.
        {"fresh install", std::nullopt, kStart + fiveMinutes},
        {"a day old", std::to_string(kStart - 86400 * kSecond),
         kStart - 86400 * kSecond + fiveMinutes},
        {"claimed just now", std::to_string(kStart + fiveMinutes), kStart + 2 * fiveMinutes},
        {"not a tick count", "yesterday", kStart + fiveMinutes},
        {"out of the calendar", "99999999999999999999", kStart + fiveMinutes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        resetClassState();
        AdsManager::clock = [this] { return nowTicks; };
        // A store for each case, in place before startGame because start-up reads and writes these
        // keys. With a shared one the second case would find 1000 coins and two rewards.
        sw::ScopedStore fresh(std::make_unique<sw::MemoryStore>());
        if (c.saved)
            sw::Store::writeText("freeCoinsTime", *c.saved);
        startGame();
        hostSays("AdsManager", "addCoinsHandler");
        EXPECT_EQ(AdsManager::money(), 500);
        EXPECT_EQ(AdsManager::freeCoinsToday(), 1);
        EXPECT_EQ(ads().FreeCoinsTime, c.expectedReady);
        EXPECT_EQ(sw::Store::readText("freeCoinsTime"), std::to_string(c.expectedReady));
        EXPECT_EQ(sw::Toasts::takeShown(), std::vector<std::string>{"成功领取500钞票!"});
        engine.reset();
    }
}

TEST_F(Rewards, UnlimitedCoinsAndExtraTime) {
    startGame();
    hostSays("AdsManager", "addCoinsUnLimitedHandler");
    EXPECT_EQ(AdsManager::money(), 500);
    EXPECT_EQ(AdsManager::GameEndOpeningCount, -1);  // may go below 0 here
    EXPECT_EQ(AdsManager::freeCoinsToday(), 0);      // not the daily free coins

    game::LevelManager::times = 12.0f;
    // A paused game must still receive the answer: the frame run by hostSays delivers it at scale
    // 0, and the handler sets the scale back to 1.
    sw::Time::setTimeScale(0.0f);  // the extra-time video pauses the game
    hostSays("AdsManager", "addTimeHandler");
    EXPECT_FLOAT_EQ(game::LevelManager::times, 42.0f);
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);
    EXPECT_EQ(sw::Toasts::takeShown(),
              (std::vector<std::string>{"成功领取500钞票!", "已成功获得加时30秒"}));

    sw::Time::setTimeScale(0.0f);
    hostSays("AdsManager", "setTimeOne");
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);
}

TEST_F(Rewards, FailureToastsByRewardId) {
    startGame();
    struct Case {
        const char* id;
        const char* toast;  // empty: none
        bool resumes;
    };
    // Ids are matched as exact text, so "06" and "6 " are unknown although both look like 6. Only
    // "6" resumes the game, because only the extra-time video pauses it.
    const Case cases[] = {
        {"1", "未成功完整看完视频广告无法获得奖励!", false},
        {"2", "未成功完整看完视频广告无法获得奖励!", false},
        {"3", "未成功完整看完视频广告无法获得奖励!", false},
        {"4", "未成功完整看完视频广告无法解锁!", false},
        {"5", "未成功完整看完视频广告无法解锁!", false},
        {"6", "未成功完整看完视频广告无法获得30秒时间!", true},
        {"7", "未成功完整看完视频广告无法获得奖励", false},
        {"8", "", false},
        {"0", "", false},
        {"06", "", false},
        {"6 ", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Paused anew for each case, since the "6" row leaves the game running and would hide a
        // wrong resume in the rows after it.
        sw::Time::setTimeScale(0.0f);
        hostSays("AdsManager", "setToast", c.id);
        std::vector<std::string> expected;
        if (*c.toast)
            expected.push_back(c.toast);
        EXPECT_EQ(sw::Toasts::takeShown(), expected);
        EXPECT_EQ(sw::Time::timeScale(), c.resumes ? 1.0f : 0.0f);
    }
}

TEST_F(Rewards, VideoAdShowsTheExplanationThenAsksTheHostWithTheId) {
    startGame();
    const std::pair<int, const char*> cases[] = {
        {1, "完整观看视频广告可获得免费钞票奖励"},
        {2, "完整观看视频广告可获得免费钞票奖励"},
        {3, "完整观看视频广告可获得双倍签到奖励"},
        {4, "完整观看视频广告三次即可解锁"},
        {5, "完整观看视频广告三次即可解锁"},
        {6, "完整观看视频广告即可获得加时30秒"},
        {7, "完整观看视频广告即可获得奖励"},
        {9, ""},
        {-1, ""},
    };
    for (auto [id, toast] : cases) {
        SCOPED_TRACE(id);
        calls.clear();
        ads().VideoAd(id);
        std::vector<std::string> expected;
        if (*toast)
            expected.push_back(toast);
        EXPECT_EQ(sw::Toasts::takeShown(), expected);
        // The host reads the id from the class-wide ggtp, so it must be set before the call;
        // RecordingHost copies it at that moment. Ids without a toast, 9 and -1, are still passed
        // on.
        EXPECT_EQ(calls, (std::vector<Call>{{"showVideo", id, 0}}));
    }
    calls.clear();
    ads().addCoinsUnLimited();
    ads().InterstitialPlaySkin(5);
    ads().MoreGame();
    ads().yszc();
    ads().exitgame();
    // The class-wide integers keep their last value: addCoinsUnLimited leaves ggtp at 2 and
    // InterstitialPlaySkin leaves skinID at 5, and the three calls after them carry both along.
    EXPECT_EQ(calls, (std::vector<Call>{{"showVideo", 2, 0},
                                        {"showadOfSkin", 2, 5},
                                        {"MoreGame", 2, 5},
                                        {"Yszc", 2, 5},
                                        {"exitGame", 2, 5}}));
}

TEST_F(Rewards, SetMoreTypeTakesDecimalsOnly) {
    startGame();
    // The final pair is the telling one: "2.5" comes after "1" and must leave 1 in place, which
    // neither a reset to 0 nor a partly read 2 would do.
    for (auto [text, value] : {std::pair{"0", 0}, {"x1", 0}, {"", 0}, {"1", 1}, {"2.5", 1}}) {
        SCOPED_TRACE(text);
        hostSays("AdsManager", "setMoreType", text);
        EXPECT_EQ(AdsManager::moreType, value);
    }
}

using CoolDown = AdsFixture;

// Interstitials asked for at 0 s and again `gap` seconds later: how many reach the host.
TEST_F(CoolDown, InterstitialGapsByMode) {
    struct Case {
        const char* mode;
        float gap;
        int shown;
    };
    // The gaps bracket the cool-down from both sides: 60 s in mode 1 and 10 s in mode 3. Modes 2
    // and 0 have none, so two requests with no frame between them both get through. Only frames
    // pass here and the clock stays put, so the cool-down has to run on engine time.
    const Case cases[] = {{"1", 59.0f, 1}, {"1", 61.0f, 2}, {"3", 9.5f, 1},
                          {"3", 10.5f, 2}, {"2", 0.0f, 2},  {"0", 0.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " after " + std::to_string(c.gap));
        calls.clear();
        resetClassState();
        AdsManager::clock = [this] { return nowTicks; };
        startGame();
        hostSays("AdsManager", "setGGType", c.mode);
        ads().InterstitialPlay(0);
        runSeconds(c.gap);
        ads().InterstitialPlay(0);
        EXPECT_EQ(count("showad"), c.shown);
        engine.reset();
    }
}

TEST_F(CoolDown, VideoWithIdZeroSharesTheGateOtherVideosDoNot) {
    startGame();
    hostSays("AdsManager", "setGGType", "1");
    ads().InterstitialPlay(0);
    EXPECT_FALSE(AdsManager::isGGShow);
    // The gate was closed by the interstitial, not by a video: id 0 respects the same isGGShow
    // flag, and below, once it has reopened, a video with id 0 closes it again.
    ads().VideoAd(0);  // dropped inside the cool-down
    ads().VideoAd(1);  // rewarded videos are never held back
    ads().InterstitialPlaySkin(3);
    EXPECT_EQ(methods(), (std::vector<std::string>{"showad", "showVideo", "showadOfSkin"}));
    runSeconds(60.5f);
    EXPECT_TRUE(AdsManager::isGGShow);
    ads().VideoAd(0);
    // Counted by name from here on, because the wait has also passed the moment when the manager
    // asks the host for its mode.
    EXPECT_EQ(count("showVideo"), 2);
    EXPECT_FALSE(AdsManager::isGGShow);
}

}  // namespace
