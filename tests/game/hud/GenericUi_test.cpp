// The in-game buttons' handlers: pause by button and back key, the level flow from objective
// to steering choice, reloads with the level-number arithmetic, rate-us, the advert-backed
// extras and the external link.

#include <gtest/gtest.h>

#include "HudScene.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "game/hud/LinkOpener.h"
#include "game/monetisation/AdEvent.h"

using namespace game;

namespace {

// Counts the raises of the events it listens to.
struct Listener : sw::Component {
    int clicks = 0, gameEnds = 0, howToPlayShown = 0;
    // Keeps the modes in the order raised, so a test can check both which mode came and that it
    // came once.
    std::vector<eSteerControlType> steer;
    // Each add needs its matching remove in onDisable, since the events are class-wide and outlast
    // the scene that holds this listener.
    void onEnable() override {
        EventManager::ClickSoundEvent.add(*this, &Listener::click);
        EventManager::HowToplayDialogeEvent.add(*this, &Listener::howToPlay);
        EventManager::SwitchSteerControlEvent.add(*this, &Listener::steering);
        AdEvent::GameEndEvent.add(*this, &Listener::gameEnd);
    }
    void onDisable() override {
        EventManager::ClickSoundEvent.remove(*this, &Listener::click);
        EventManager::HowToplayDialogeEvent.remove(*this, &Listener::howToPlay);
        EventManager::SwitchSteerControlEvent.remove(*this, &Listener::steering);
        AdEvent::GameEndEvent.remove(*this, &Listener::gameEnd);
    }
    void click() { ++clicks; }
    void gameEnd() { ++gameEnds; }
    // Counts openings only; the raise with false that closes the dialog is left out.
    void howToPlay(bool shown) { howToPlayShown += shown ? 1 : 0; }
    void steering(eSteerControlType t) { steer.push_back(t); }
};

struct Buttons : game::test::HudScene {
    Listener* listener = nullptr;
    void SetUp() override {
        // Must be set before HudScene::SetUp, which builds the scene and calls it. It runs again
        // on every gameplay load, so the listener pointer then moves to the new scene's object.
        afterHud = [this](sw::Scene& s, sw::GameObject&) {
            listener = &s.createObject("Listener").addComponent<Listener>();
        };
        HudScene::SetUp();
    }
    // The parameter hides the inherited frames(), hence the explicit this. The frame after the
    // release lets the game see the key up, so the next hold counts as a new press.
    void holdEscape(int frames) {
        sw::Input::pressKey("Escape");
        this->frames(frames);
        sw::Input::releaseKey("Escape");
        frame();
    }
    // Runs the frame that performs a pending scene load and reports the scene loaded.
    int loadedScene() {
        frame();
        // shown() and click() search through this pointer, so it must follow the load. The other
        // fixture pointers are renewed only when the gameplay scene is built, not when the menu
        // loads.
        scene = engine.scenes().activeScene();
        return scene->buildIndex();
    }
};

}  // namespace

TEST_F(Buttons, HoldingTheBackKeyPausesOnceAndResumeContinuesTheGame) {
    holdEscape(10);
    EXPECT_TRUE(shown("Canvas/PauseDialoge"));
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
    EXPECT_EQ(listener->clicks, 1) << "one pause for the whole hold";
    // With the dialog open the key does nothing.
    holdEscape(3);
    EXPECT_EQ(listener->clicks, 1);

    click("Canvas/PauseDialoge/Resume");
    EXPECT_FALSE(shown("Canvas/PauseDialoge"));
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);

    // The pause button does the same.
    click("Canvas/PauseButton");
    EXPECT_TRUE(shown("Canvas/PauseDialoge"));
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
    // Called directly, with false meaning resume: it hides the dialog and restarts the clock, as
    // the Resume button does.
    buttons->GamePause(false);
    EXPECT_FALSE(shown("Canvas/PauseDialoge"));
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);
}

TEST_F(Buttons, TheBackKeyLeavesAFrozenGameAlone) {
    // Under the objective dialog, and after the level ended, resuming would set the game
    // running behind the dialog.
    EventManager::ObjectiveDialogeEvent.raise(true, "目标");
    holdEscape(3);
    EXPECT_FALSE(shown("Canvas/PauseDialoge"));
    click("Canvas/ObjectiveDialoge/OK");
    EventManager::GameFailEvent.raise();
    // Stops the clock by hand, so the key meets the frozen state at once after the failure.
    sw::Time::setTimeScale(0.0f);
    holdEscape(3);
    EXPECT_FALSE(shown("Canvas/PauseDialoge"));
}

TEST_F(Buttons, TheObjectiveOpensTheHowToPlayDialogTheFirstTimeOnly) {
    EventManager::ObjectiveDialogeEvent.raise(true, "目标");
    click("Canvas/ObjectiveDialoge/OK");
    EXPECT_TRUE(shown("Canvas/HowToPlayDialoge"));
    click("Canvas/HowToPlayDialoge/Buttons");
    EXPECT_FALSE(shown("Canvas/HowToPlayDialoge"));

    EventManager::ObjectiveDialogeEvent.raise(true, "下一个目标");
    click("Canvas/ObjectiveDialoge/OK");
    EXPECT_FALSE(shown("Canvas/ObjectiveDialoge"));
    EXPECT_FALSE(shown("Canvas/HowToPlayDialoge"));
    // The count also catches a dialog that opened and closed again between two checks of shown().
    EXPECT_EQ(listener->howToPlayShown, 1);
}

TEST_F(Buttons, TheSteeringChoiceSetsTheHudAndTheInputFlags) {
    struct Case {
        const char* card;
        eSteerControlType mode;
        bool wheel, buttons, tilt;
    } cases[] = {
        {"Canvas/HowToPlayDialoge/Tilt", eSteerControlType::SteeringTilt, false, false, true},
        {"Canvas/HowToPlayDialoge/Buttons", eSteerControlType::SteeringButton, false, true, false},
        {"Canvas/HowToPlayDialoge/Wheel", eSteerControlType::SteeringWheel, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        EventManager::HowToplayDialogeEvent.raise(true);
        // Emptied for each card, so the comparison below demands exactly one raise per click.
        listener->steer.clear();
        click(c.card);
        EXPECT_FALSE(shown("Canvas/HowToPlayDialoge"));
        EXPECT_EQ(listener->steer, std::vector<eSteerControlType>{c.mode});
        EXPECT_EQ(Constants::isSteeringWheel, c.wheel);
        EXPECT_EQ(Constants::isSteerButton, c.buttons);
        EXPECT_EQ(Constants::isSteertilt, c.tilt);
        EXPECT_EQ(shown("Canvas/VehicleControls/SteeringWheel"), c.wheel);
        EXPECT_EQ(shown("Canvas/VehicleControls/SteerButtons"), c.buttons);
    }
    // A number beyond the three cards ends in tilt. The last case left the wheel chosen, so the
    // tilt flag must come from this call.
    buttons->SwitchSteer(9);
    EXPECT_TRUE(Constants::isSteertilt);
    EXPECT_FALSE(Constants::isSteeringWheel || Constants::isSteerButton);
}

// With 4 saved, level 3 has just been finished: Next keeps 4 to go on, while Replay steps back to
// 3. After a failure or from the pause dialog the number was not advanced, so a restart keeps it.
TEST_F(Buttons, ReloadsKeepOrStepBackTheLevelNumber) {
    struct Case {
        const char* path;
        int savedBefore, savedAfter, scene;
    } cases[] = {
        // The level end has already advanced the number when these show.
        {"Canvas/GameCompleteDialoge/Next", 4, 4, kGameplayIndex},
        {"Canvas/GameCompleteDialoge/Replay", 4, 3, kGameplayIndex},
        {"Canvas/GameCompleteDialoge/MainMenu", 4, 4, 0},
        {"Canvas/GameFailDialoge/Restart", 3, 3, kGameplayIndex},
        {"Canvas/GameFailDialoge/MainMenu", 3, 3, 0},
        {"Canvas/PauseDialoge/Restart", 3, 3, kGameplayIndex},
        {"Canvas/PauseDialoge/MainMenu", 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A main-menu row leaves the empty menu scene active, which has no canvas to search, so
        // gameplay is loaded again for the next row.
        if (scene->buildIndex() != kGameplayIndex)
            reload();
        std::string dialog(c.path);
        // Cuts out the name between the first two slashes; "Canvas/" is 7 characters long. In
        // "Canvas/GameFailDialoge/Restart" the next slash is at 22, so 15 characters from 7 give
        // "GameFailDialoge".
        dialog = dialog.substr(7, dialog.find('/', 7) - 7);
        scene->find("Canvas")->child(dialog)->setActive(true);
        sw::Time::setTimeScale(0.0f);
        SaveKeys::levelno.write(c.savedBefore);
        // Spelled out instead of using click(), so that the frame handling the release is the one
        // loadedScene() runs, and the checks follow it directly.
        int finger = sw::Input::pointerDown(centreOf(c.path));
        frame();
        sw::Input::pointerUp(finger);
        EXPECT_EQ(loadedScene(), c.scene);
        EXPECT_EQ(SaveKeys::levelno.read(), c.savedAfter);
        // The clock was stopped above, so a button that loaded without restarting it would leave
        // the new scene frozen.
        EXPECT_EQ(sw::Time::timeScale(), 1.0f);
        frame();
    }
}

TEST_F(Buttons, RateUsOkStopsThePromptsAndLaterPostponesThem) {
    EventManager::RateUSEvent.raise();
    buttons->RateUsOk();
    EXPECT_EQ(SaveKeys::rateuscount.read(), -1);
    EXPECT_EQ(listener->clicks, 1);
    buttons->RateUsLater();
    EXPECT_FALSE(shown("Canvas/RateUsDialoge"));
}

// The mode changes without a reload, so the handler has to read it at each press.
TEST_F(Buttons, GameEndClickRaisesTheGameEndPlacementInAdvertMode2Only) {
    for (int mode : {0, 1, 2, 3, 4}) {
        AdsManager::ggType = mode;
        listener->gameEnds = 0;
        buttons->gameEndClick();
        EXPECT_EQ(listener->gameEnds, mode == 2 ? 1 : 0) << mode;
    }
}

TEST_F(Buttons, ExtraTimeIsOfferedWhileTheLevelRunsInTheVideoModes) {
    EXPECT_TRUE(shown("Canvas/AddTime"));
    EXPECT_TRUE(shown("Canvas/AddCoinsUnLimited"));
    // The fixture starts in mode 1. Modes 1 and 3 show the offer and mode 4 hides it, each taking
    // effect within one frame of the change.
    AdsManager::ggType = 4;
    frame();
    EXPECT_FALSE(shown("Canvas/AddTime"));
    AdsManager::ggType = 3;
    frame();
    ASSERT_TRUE(shown("Canvas/AddTime"));

    // Taking the calls empties the record, so what is read after the click belongs to the click
    // alone.
    sw::HostActivity::takeCalls();
    click("Canvas/AddTime");
    auto calls = sw::HostActivity::takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "showVideo");
    EXPECT_EQ(calls[0].value, 6);
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
    // The request stopped the clock and no answer from the host arrives in this test, so it is
    // started again by hand.
    sw::Time::setTimeScale(1.0f);

    // Once the level has ended the video is not offered, and a late press asks for nothing.
    EventManager::GameFailEvent.raise();
    frame();
    EXPECT_FALSE(shown("Canvas/AddTime"));
    sw::HostActivity::takeCalls();  // the fail dialog's interstitial
    // Called directly because the button is hidden and cannot be pressed by finger. The clock must
    // stay at 1 too, since no video would come to restart it.
    buttons->addTimes();
    EXPECT_TRUE(sw::HostActivity::takeCalls().empty());
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);
}

TEST_F(Buttons, UnlimitedCoinsPayFiveHundredAndHideTheButton) {
    AdsManager::GameEndOpeningCount = 0;
    sw::Store::writeInt("coin1", 40);
    sw::HostActivity::takeCalls();
    click("Canvas/AddCoinsUnLimited");
    auto calls = sw::HostActivity::takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value, 2);
    // Drops earlier messages, so the comparison below sees only the reward's.
    sw::Toasts::takeShown();

    // Stands for the host's answer after the video, which names the handler to run. The click
    // alone pays nothing: 40 + 500 = 540 leaves room for one payment only.
    buttons->callOperation("addCoinsUnLimitedHandler");
    EXPECT_EQ(sw::Store::readInt("coin1"), 540);
    EXPECT_EQ(AdsManager::GameEndOpeningCount, 0);
    EXPECT_EQ(sw::Toasts::takeShown(), std::vector<std::string>{"成功领取500钞票!"});
    EXPECT_FALSE(shown("Canvas/AddCoinsUnLimited"));
}

TEST_F(Buttons, TheHudLendsItsMoneyReadOutAndCoinButtonsToTheAdvertManager) {
    AdsManager* ads = AdsManager::instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->moneyTexts[0].get(), buttons->moneytext.get());
    EXPECT_EQ(ads->addMoneyGG1[0].get(), object("AddCoins"));
    EXPECT_EQ(ads->addMoneyGG2[0].get(), object("AddMoney"));
    sw::Store::writeInt("coin1", 1234);
    // The store is written behind the HUD's back, so the text can change only through the game's
    // own refresh, which gets 31 frames to happen.
    frames(31);
    EXPECT_EQ(buttons->moneytext.get()->text, "1234");
}

TEST(HudWithoutVideos, TheExtrasAreHiddenFromTheStart) {
    struct NoVideos : game::test::HudScene {
        // The base test class is abstract, so an empty body is needed to create the fixture by
        // hand. That way the advert mode is set before SetUp builds the scene; inside a TEST_F it
        // would already be built.
        void TestBody() override {}
    } run;
    run.advertMode = 0;
    run.SetUp();
    EXPECT_FALSE(run.shown("Canvas/AddTime"));
    EXPECT_FALSE(run.shown("Canvas/AddCoinsUnLimited"));
    // Visibility is worked out again while the game runs, so the extras must stay hidden after
    // further frames as well.
    run.frames(3);
    EXPECT_FALSE(run.shown("Canvas/AddTime"));
    // The test framework does not manage this object, so the class-wide advert state and the clock
    // are reset only by this call.
    run.TearDown();
}

TEST(LinkOpener, OnlyWebAddressesReachThePlatform) {
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.org/games", true},
        {"HTTP://example.org", false},
        {"https://example.org/\"x", false},
        {"http://example.org/a?b=c&d=e", true},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"", false},
    };
    std::vector<std::string> opened;
    // install() hands back the opener it replaces. The replacement captures a local by reference,
    // so the old one must be put back before the test returns.
    auto previous = LinkOpener::install([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(LinkOpener::open(c.url), c.opened) << c.url;
        // A false result is not enough: a refused address must not have reached the opener at all.
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
    }
    LinkOpener::install(std::move(previous));
}

TEST_F(Buttons, OpenOtherLinkClicksAndHandsTheAddressToThePlatform) {
    std::vector<std::string> opened;
    auto previous = LinkOpener::install([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    buttons->OpenOtherLink("https://example.org/more");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/more"});
    EXPECT_EQ(listener->clicks, 1);
    LinkOpener::install(std::move(previous));
}
