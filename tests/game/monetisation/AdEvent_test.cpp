// Interstitial placements: which moments of play ask for an interstitial in which advert mode,
// with the placement counters and the cool-down.

#include "game/monetisation/AdEvent.h"
#include "AdsFixture.h"
#include "engine/core/Scene.h"
#include "game/monetisation/GameComplateOpen.h"
#include "game/monetisation/GameFailOpen.h"
#include "game/monetisation/MainMenuDisEnable.h"
#include "game/monetisation/MainMenuOpen.h"
#include "game/monetisation/MissionOpen.h"
#include "game/monetisation/PauseOpen.h"

using namespace adstest;
using game::AdEvent;
using game::AdsManager;

namespace {

// Runs the game with a chosen advert mode and raises placement events by hand. The host is played
// by the test: messages go in through `hostSays`, and requests to it are collected in `calls`.
struct Placements : AdsFixture {
    // The mode arrives as text, the way the host sends it. Clearing `calls` afterwards drops the
    // requests made during the start, so a test counts only its own.
    void startInMode(const char* mode) {
        startGame();
        hostSays("AdsManager", "setGGType", mode);
        calls.clear();
    }
    // The component that listens to the events sits on the same object as the AdsManager.
    AdEvent& adEvent() { return *ads().getComponent<AdEvent>(); }
    // Raises the event and lets a scheduled interstitial run.
    void raise(sw::Event<>& e) {
        // Some placements only schedule their interstitial; without the frame after the raise it
        // would not have been asked for yet.
        e.raise();
        frame();
    }
};

// One placement per row: the event, its counter, and per mode (0..3) whether one raise from
// the counter's start value asks for an interstitial and the counter afterwards.
TEST_F(Placements, OneRaisePerModeTable) {
    // Index 0 to 3 of both arrays is the advert mode. `after` is the counter's value once the
    // single raise has been handled, including a reset to 0 when the placement starts counting
    // again.
    struct Row {
        const char* name;
        sw::Event<>* event;
        int* counter;  // null: none
        bool shown[4];
        int after[4];
    };
    // Mode 0 counts but does not ask. For the game end, mode 2 still waits at 1 after the first
    // raise, while modes 1 and 3 ask at once. Mode 1 asks on a pause without resetting its
    // counter.
    const Row rows[] = {
        {"shop",
         &AdEvent::ShopOpenEvent,
         &AdsManager::ShopOpeningCount,
         {false, false, true, true},
         {1, 0, 0, 0}},
        {"sign",
         &AdEvent::SignOpenEvent,
         &AdsManager::SignOpeningCount,
         {false, false, true, true},
         {1, 0, 0, 0}},
        {"mission",
         &AdEvent::MissionEvent,
         &AdsManager::MissionOpeningCount,
         {false, false, true, true},
         {1, 0, 0, 0}},
        // Starts at -1: the first opening brings it to 0.
        {"level",
         &AdEvent::LevelOpenEvent,
         &AdsManager::LevelPanelOpeningCount,
         {false, false, true, true},
         {0, 0, 0, 0}},
        {"pause",
         &AdEvent::PauesEvent,
         &AdsManager::PasuedOpeningCount,
         {false, true, true, true},
         {1, 1, 0, 0}},
        {"game end",
         &AdEvent::GameEndEvent,
         &AdsManager::GameEndOpeningCount,
         {false, true, false, true},
         {1, 0, 1, 0}},
        {"main menu", &AdEvent::MainMenuOpenEvent, nullptr, {false, false, false, false}, {}},
        {"modes", &AdEvent::ModeOpenEvent, nullptr, {false, false, false, false}, {}},
    };
    for (const Row& r : rows) {
        for (int mode = 0; mode <= 3; ++mode) {
            SCOPED_TRACE(std::string(r.name) + " in mode " + std::to_string(mode));
            // The counters and events are static and outlive the engine, so each round puts them
            // back to their start values.
            resetClassState();
            // Set again after the reset, so that the cool-downs run on the test's own time and not
            // on the real clock.
            AdsManager::clock = [this] { return nowTicks; };
            startInMode(std::to_string(mode).c_str());
            raise(*r.event);
            EXPECT_EQ(count("showad"), r.shown[mode] ? 1 : 0);
            // The menu and mode events have no counter, and their empty `after` lists are not
            // looked at.
            if (r.counter) {
                EXPECT_EQ(*r.counter, r.after[mode]);
            }
            // Takes the game down before the next round resets the static state and starts
            // another.
            engine.reset();
        }
    }
}

TEST_F(Placements, ModeTwoPacesByCounter) {
    startInMode("2");
    for (int i = 0; i < 3; ++i)
        raise(AdEvent::ShopOpenEvent);
    EXPECT_EQ(count("showad"), 3);  // no cool-down in mode 2

    calls.clear();
    // The counter goes from 0 to 1 without a request; the second raise reaches 2, asks and sets it
    // back to 0.
    raise(AdEvent::GameEndEvent);
    EXPECT_EQ(count("showad"), 0);
    raise(AdEvent::GameEndEvent);
    EXPECT_EQ(count("showad"), 1);  // the second press
    EXPECT_EQ(AdsManager::GameEndOpeningCount, 0);

    // A rewarded video at the end of a level postpones the next one.
    calls.clear();
    hostSays("AdsManager", "addCoinsUnLimitedHandler");
    // Starting one lower costs one more raise: -1 goes to 0, then to 1, and only the third raise
    // reaches 2 and asks.
    EXPECT_EQ(AdsManager::GameEndOpeningCount, -1);
    raise(AdEvent::GameEndEvent);
    raise(AdEvent::GameEndEvent);
    EXPECT_EQ(count("showad"), 0);
    raise(AdEvent::GameEndEvent);
    EXPECT_EQ(count("showad"), 1);
}

TEST_F(Placements, ModeOneMenusNeverAndPausesAtMostOncePerMinute) {
    startInMode("1");
    // Sixteen raises, four of each menu event, so that a placement that merely needed several
    // openings would show up here.
    for (int i = 0; i < 4; ++i) {
        raise(AdEvent::ShopOpenEvent);
        raise(AdEvent::SignOpenEvent);
        raise(AdEvent::LevelOpenEvent);
        raise(AdEvent::MissionEvent);
    }
    EXPECT_EQ(count("showad"), 0);
    raise(AdEvent::PauesEvent);
    // 30 seconds after the first pause the cool-down still holds, so the second raise counts but
    // does not ask. The 31 seconds below bring the total to 61, past the minute.
    runSeconds(30.0f);
    raise(AdEvent::PauesEvent);
    EXPECT_EQ(count("showad"), 1);
    EXPECT_EQ(AdsManager::PasuedOpeningCount, 2);  // mode 1 keeps the counter
    runSeconds(31.0f);
    raise(AdEvent::PauesEvent);
    EXPECT_EQ(count("showad"), 2);
}

TEST_F(Placements, PauseInterstitialRunsAfterTheRaiseEvenWhilePaused) {
    startInMode("3");
    // A delay measured in scaled game time would not run out while the scale is 0.
    sw::Time::setTimeScale(0.0f);  // the pause dialog stops the game
    // Raised directly and not through the helper, whose frame would hide the moment between the
    // raise and the request.
    AdEvent::PauesEvent.raise();
    EXPECT_EQ(count("showad"), 0);  // scheduled, not inside the raise
    frame();
    EXPECT_EQ(count("showad"), 1);
}

TEST_F(Placements, ExitCallsTheHostsExitFlowInEveryMode) {
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        resetClassState();
        AdsManager::clock = [this] { return nowTicks; };
        startInMode(std::to_string(mode).c_str());
        raise(AdEvent::ExitEvent);
        // The whole list of calls is compared, so order matters as well: the exit request comes
        // first in all four modes, and modes 2 and 3 add an interstitial after it.
        std::vector<std::string> expected{"exitGame"};
        if (mode == 2 || mode == 3)
            expected.push_back("showad");  // after the exit flow
        EXPECT_EQ(methods(), expected);
        engine.reset();
    }
}

TEST_F(Placements, DisablingStopsThemAndEnablingAgainDoesNotDouble) {
    startInMode("2");
    // Disabling has to take the listeners off the static events. The counter still at 0 below
    // shows that the handler did not run at all, not merely that no interstitial was asked for.
    adEvent().setEnabled(false);
    raise(AdEvent::ShopOpenEvent);
    raise(AdEvent::ExitEvent);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(AdsManager::ShopOpeningCount, 0);
    // Switching on, off and on again would leave two listeners if either step were not undone.
    // Mode 2 has no cool-down to hide it, so a doubled listener would ask twice.
    adEvent().setEnabled(true);
    adEvent().setEnabled(false);
    adEvent().setEnabled(true);
    raise(AdEvent::ShopOpenEvent);
    EXPECT_EQ(count("showad"), 1);
}

// Each raiser on a dialog of its own: whether showing (or hiding) the dialog raises its event.
TEST_F(Placements, RaisersByMode) {
    // `add` attaches the row's component, whose type differs from row to row.
    struct Row {
        const char* name;
        std::function<void(sw::GameObject&)> add;
        sw::Event<>* event;
        bool onHide;      // raises when hidden rather than shown
        bool inModes[4];  // raises in modes 0..3
    };
    const Row rows[] = {
        {"MissionOpen",
         [](sw::GameObject& g) { g.addComponent<game::MissionOpen>(); },
         &AdEvent::MissionEvent,
         false,
         {true, true, true, true}},
        {"PauseOpen",
         [](sw::GameObject& g) { g.addComponent<game::PauseOpen>(); },
         &AdEvent::PauesEvent,
         false,
         {true, true, true, true}},
        {"MainMenuOpen",
         [](sw::GameObject& g) { g.addComponent<game::MainMenuOpen>(); },
         &AdEvent::MainMenuOpenEvent,
         false,
         {true, true, true, true}},
        {"MainMenuDisEnable",
         [](sw::GameObject& g) { g.addComponent<game::MainMenuDisEnable>(); },
         &AdEvent::MainMenuOpenEvent,
         true,
         {true, true, true, true}},
        {"GameComplateOpen",
         [](sw::GameObject& g) { g.addComponent<game::GameComplateOpen>(); },
         &AdEvent::GameEndEvent,
         false,
         {false, true, false, true}},
        {"GameFailOpen",
         [](sw::GameObject& g) { g.addComponent<game::GameFailOpen>(); },
         &AdEvent::GameEndEvent,
         false,
         {false, true, false, true}},
    };
    for (const Row& r : rows) {
        for (int mode = 0; mode <= 3; ++mode) {
            SCOPED_TRACE(std::string(r.name) + " in mode " + std::to_string(mode));
            resetClassState();
            AdsManager::clock = [this] { return nowTicks; };
            sw::GameObject* dialog = nullptr;
            // The dialog is hidden before the component is added, so that adding it does not
            // already count as showing it.
            startGame([&](sw::Scene& s) {
                dialog = &s.createObject("Dialog");
                dialog->setActive(false);
                r.add(*dialog);
            });
            hostSays("AdsManager", "setGGType", std::to_string(mode));
            int raised = 0;
            // A listener of the test's own counts the raises, independent of whether an
            // interstitial follows.
            const auto id = r.event->add(ads(), [&raised] { ++raised; });
            dialog->setActive(true);
            EXPECT_EQ(raised, !r.onHide && r.inModes[mode] ? 1 : 0);
            dialog->setActive(false);
            dialog->setActive(true);
            // By now the dialog was shown twice and hidden once, which makes 2 raises for a
            // component that acts on showing and 1 for one that acts on hiding. Modes outside the
            // row's list stay at 0.
            EXPECT_EQ(raised, !r.inModes[mode] ? 0 : r.onHide ? 1 : 2);
            // The listener refers to `raised`, a local of this round, so it must be gone before
            // the round ends.
            r.event->remove(id);
            engine.reset();
        }
    }
}

TEST_F(Placements, LevelEndDialogsInModeThreeGiveOneInterstitialPerTenSeconds) {
    sw::GameObject* dialog = nullptr;
    startGame([&](sw::Scene& s) {
        dialog = &s.createObject("LevelComplete");
        dialog->setActive(false);
        dialog->addComponent<game::GameComplateOpen>();
    });
    hostSays("AdsManager", "setGGType", "3");
    dialog->setActive(true);
    // No frame is run in between: at the end of a level the request is made inside the raise,
    // unlike the scheduled one of a pause.
    EXPECT_EQ(count("showad"), 1);
    // The dialog must be hidden first, because showing one that is already visible raises nothing.
    dialog->setActive(false);
    runSeconds(5.0f);
    dialog->setActive(true);
    EXPECT_EQ(count("showad"), 1);  // inside the cool-down
    dialog->setActive(false);
    // 5 + 5.5 seconds is past the ten-second cool-down counted from the first interstitial. The
    // refused attempt in between did not start it again, or only 5.5 seconds would have passed.
    runSeconds(5.5f);
    dialog->setActive(true);
    EXPECT_EQ(count("showad"), 2);
}

}  // namespace
