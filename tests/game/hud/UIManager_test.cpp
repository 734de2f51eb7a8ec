// The HUD's answers to the hub's events: steering layouts, gearbox controls, the objective
// freeze, the parking bar routines, the level-complete reward and its doubling, and the end
// dialogs.

#include <gtest/gtest.h>

#include "HudScene.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/GearLever.h"

using namespace game;

namespace {

// Drives the HUD through events, clicks and direct calls, then checks which objects are shown and
// what was saved. The money and flag helpers read the store itself, so they see what a later scene
// load would find, while moneyLabel() reads the text on screen.
struct Hud : game::test::HudScene {
    sw::RectTransform& brake() {
        return *object("VehicleControls/Break")->getComponent<sw::RectTransform>();
    }
    std::string moneyLabel() {
        return object("GameCompleteDialoge/Money")->getComponent<sw::Text>()->text;
    }
    std::string flags() { return sw::Store::readText("isFristComplete"); }
    int money() { return sw::Store::readInt("coin1"); }
    // Completes the level with the given saved number, as a task component does.
    void complete(int level) {
        // The number must be saved before the event is raised, since the reward and the flag to
        // clear are chosen from it.
        SaveKeys::levelno.write(level);
        EventManager::GameCompleteEvent.raise();
    }
    // Each bar routine takes one step per 0.1 s frame, so tick(n) stands for n steps.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.frame(0.1f);
    }
    sw::Image& barFill() { return *object("ParkingBar/Fill")->getComponent<sw::Image>(); }
};

// One word per level, level 1 first. "true" means that the first completion is still to be paid,
// and paying level 3 turns the third word to "false".
constexpr const char* kTenTrue = "true,true,true,true,true,true,true,true,true,true";

}  // namespace

// The store outlives reload(), so the second start-up finds the short list and must leave it
// alone, even though it has only two words.
TEST_F(Hud, StartUpWritesTheFirstCompletionFlagsOnlyWhenMissing) {
    EXPECT_EQ(flags(), kTenTrue);
    sw::Store::writeText("isFristComplete", "false,true");
    reload();
    EXPECT_EQ(flags(), "false,true");
}

TEST_F(Hud, EverySubscriptionLeavesWithTheComponent) {
    auto counts = [] {
        std::map<std::string, size_t> m;
        for (const auto& c : EventManager::handlerCounts())
            m[std::string(c.event)] = c.handlers;
        return m;
    };
    const auto on = counts();
    ui->setEnabled(false);
    const auto off = counts();
    int dropped = 0;
    // Sums the drop over all events. at() throws if an event vanishes from the list, so events
    // have to stay listed when they have lost their handlers.
    for (const auto& [event, n] : on)
        dropped += static_cast<int>(n - off.at(event));
    // The total covers all of the component's subscriptions, so adding or removing one there means
    // changing this number.
    EXPECT_EQ(dropped, 17);
    EXPECT_EQ(off.at("GameCompleteEvent") + 1, on.at("GameCompleteEvent"));
    ui->setEnabled(true);
    // Equal counts show that enabling again subscribes once per handler, with none lost and none
    // doubled.
    EXPECT_EQ(counts(), on);
}

TEST_F(Hud, EachSteeringModeShowsItsControlsAndPutsTheBrakeInItsCorner) {
    // The rows run in order on one scene. Mode 3 comes between 1 and 2 so that mode 2 has to move
    // the brake back to the right itself, and the last row expects what mode 2 left behind.
    struct Case {
        int mode;
        bool wheel, buttons;
        sw::Vector2 corner, position;
    } cases[] = {
        {3, false, false, {0, 0}, {50, 7}},
        {1, true, false, {1, 0}, {-139.4f, 7}},
        {3, false, false, {0, 0}, {50, 7}},
        {2, false, true, {1, 0}, {-139.4f, 7}},
        // Another value leaves everything as it was.
        {7, false, true, {1, 0}, {-139.4f, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ui->SetSteerControlsUI(static_cast<eSteerControlType>(c.mode));
        EXPECT_EQ(object("VehicleControls/SteeringWheel")->activeSelf(), c.wheel);
        EXPECT_EQ(object("VehicleControls/SteerButtons")->activeSelf(), c.buttons);
        EXPECT_EQ(brake().pivot, c.corner);
        EXPECT_EQ(brake().anchorMin, c.corner);
        EXPECT_EQ(brake().anchorMax, c.corner);
        EXPECT_EQ(brake().anchoredPosition, c.position);
    }
}

TEST_F(Hud, TheBrakeInTheLeftCornerStaysClearOfTheOtherControls) {
    EventManager::SwitchSteerControlEvent.raise(eSteerControlType::SteeringTilt);
    frame();
    sw::Vector3 c[4];
    brake().getWorldCorners(c);
    // With pivot and anchors at (0, 0), the brake's lower left corner lies at its anchored
    // position, (50, 7).
    EXPECT_NEAR(c[0].x, 50.0f, 0.5f);
    EXPECT_NEAR(c[0].y, 7.0f, 0.5f);
    // The brake's centre now takes the brake's presses.
    int finger = sw::Input::pointerDown(brake().screenCenter());
    // The press reaches the truck's inputs only once a frame has run.
    frame();
    EXPECT_TRUE(truck->inputs.BreakPress);
    sw::Input::pointerUp(finger);
    frame();
}

TEST_F(Hud, TheGearboxTypeChoosesTheGearLeverOrTheHandBrake) {
    // Only type 2 brings the lever; the unknown 9 gets the hand brake as 1 does. Going back to 2
    // at the end checks that the choice can be reversed.
    struct Case {
        int type;
        bool lever, handBrake;
    } cases[] = {{2, true, false}, {1, false, true}, {9, false, true}, {2, true, false}};
    // Work mode hides the driving controls and opens the help screen, which is closed here. The
    // first case therefore proves that the gearbox event brings the driving controls back.
    EventManager::SwitchToolControlsEvent.raise(true);
    click("Canvas/helpScreen/Close");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EventManager::VehicleTransmitionTypeEvent.raise(
            static_cast<eVehicleTransmitionType>(c.type));
        EXPECT_TRUE(object("VehicleControls")->activeSelf());
        EXPECT_EQ(object("VehicleControls/gearBox")->activeSelf(), c.lever);
        EXPECT_EQ(object("VehicleControls/HandBrakeButton")->activeSelf(), c.handBrake);
    }
    EventManager::StartEngineEvent.raise(true);
    EXPECT_TRUE(shown("Canvas/VehicleControls/EngineOnButton"));
    click("Canvas/VehicleControls/EngineOnButton");
    EXPECT_FALSE(shown("Canvas/VehicleControls/EngineOnButton"));
}

TEST_F(Hud, TheObjectiveDialogFreezesTheGameAndResumesItClearingTheText) {
    EventManager::ObjectiveDialogeEvent.raise(true, "把车停到指定位置");
    EXPECT_TRUE(shown("Canvas/ObjectiveDialoge"));
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
    EXPECT_EQ(ui->objectiveDialogeText.get()->text, "把车停到指定位置");
    // The click has to work while the time scale is 0, or the player could not leave the dialog.
    click("Canvas/ObjectiveDialoge/OK");
    EXPECT_FALSE(shown("Canvas/ObjectiveDialoge"));
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);
    EXPECT_EQ(ui->objectiveDialogeText.get()->text, "");
}

TEST_F(Hud, AFullParkingBarCompletesTheLevelOnTheFillRoutines134thTick) {
    // Only the number is saved here, since complete() would raise the completion that the bar must
    // raise by itself.
    SaveKeys::levelno.write(1);
    EventManager::ParkingBarActiveEvent.raise(true);
    EXPECT_TRUE(shown("Canvas/ParkingBar"));
    EventManager::ParkingBarProgressEvent.raise(1.0f);
    // The step grows by 0.0001 a tick, so n ticks add 0.0001 * n(n + 1) / 2. From an empty bar,
    // 133 ticks give 0.8911 and 134 give 0.9045. The level completes between the two, well before
    // the target of 1.0, and the bar is emptied.
    tick(133);
    EXPECT_FALSE(shown("Canvas/GameCompleteDialoge"));
    EXPECT_GT(barFill().fillAmount(), 0.85f);
    tick();
    EXPECT_TRUE(shown("Canvas/GameCompleteDialoge"));
    EXPECT_EQ(barFill().fillAmount(), 0.0f);
}

TEST_F(Hud, AZeroProgressDrainsTheBarAndTwoFillRoutinesRunSideBySide) {
    barFill().setFillAmount(0.5f);
    EventManager::ParkingBarProgressEvent.raise(0.0f);
    tick(10);
    // 0.0001 + 0.0002 + ... + 0.0010 drained.
    EXPECT_NEAR(barFill().fillAmount(), 0.5f - 0.0055f, 1e-5f);
    // Ten ticks of 0.0001 each. The step is a field of the component, so it carries over into
    // routines started later.
    EXPECT_NEAR(ui->smooth, 0.001f, 1e-6f);

    // Two fill routines beside the drain: a tick of each grows `smooth`, each fill adds it.
    EventManager::ParkingBarProgressEvent.raise(0.8f);
    EventManager::ParkingBarProgressEvent.raise(0.8f);
    // The bar stands near 0.4945 here and near 0.4970 after the tick. A second event does not
    // replace a routine that is already running.
    const float before = barFill().fillAmount();
    tick();
    // The drain (its step 0.0011) stops below the new target; the fills add 0.0012 and 0.0013.
    EXPECT_NEAR(barFill().fillAmount() - before, 0.0012f + 0.0013f, 1e-5f);
    // Three routines share the field and each raises it once in the tick: 0.0010 to 0.0011, 0.0012
    // and 0.0013. The drain still raises it although it no longer takes anything from the bar.
    EXPECT_NEAR(ui->smooth, 0.0013f, 1e-6f);
}

TEST_F(Hud, AFirstCompletionPaysTheLevelsRewardOnceAndWritesTheFlags) {
    complete(3);
    EXPECT_TRUE(shown("Canvas/GameCompleteDialoge"));
    EXPECT_EQ(money(), 140);
    EXPECT_EQ(moneyLabel(), "140钞票");
    EXPECT_EQ(flags(), "true,true,false,true,true,true,true,true,true,true");
    EXPECT_TRUE(shown("Canvas/GameCompleteDialoge/Caption"));
    EXPECT_TRUE(shown("Canvas/GameCompleteDialoge/Money"));
    EXPECT_TRUE(shown("Canvas/GameCompleteDialoge/Double"));
    EXPECT_TRUE(shown("Canvas/GameCompleteDialoge/Next"));

    // A level can end only once per scene load, so a repeat needs a fresh scene. The cleared third
    // word survives in the store and stops the second payment.
    reload();
    complete(3);
    EXPECT_EQ(money(), 140);
    EXPECT_EQ(flags(), "true,true,false,true,true,true,true,true,true,true");
    EXPECT_FALSE(shown("Canvas/GameCompleteDialoge/Caption"));
    EXPECT_FALSE(shown("Canvas/GameCompleteDialoge/Money"));
    EXPECT_FALSE(shown("Canvas/GameCompleteDialoge/Double"));
}

TEST_F(Hud, TheCompleteDialogFollowsTheLevelAndTheAdvertMode) {
    // Doubling needs both a reward and mode 1, 2 or 3: level 2 in mode 4 pays 120 but offers no
    // doubling, and level 0 in mode 1 has nothing to double. Next is missing in the rows from
    // level 10 up.
    struct Case {
        int level, mode;
        bool next, dbl;
        int paid;
    } cases[] = {{9, 1, true, true, 260},
                 {10, 1, false, true, 280},
                 {1, 0, true, false, 100},
                 {2, 4, true, false, 120},
                 {4, 3, true, true, 160},
                 {5, 2, true, true, 180},
                 // Free mode and a number without a table entry: no reward, no doubling.
                 {31, 1, false, false, 0},
                 {0, 1, true, false, 0},
                 {11, 2, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " mode " << c.mode);
        // Flags and coins outlive the reload, so both are reset. Otherwise the coins would add up
        // from row to row, and words cleared by earlier rows would break the check on unpaid
        // levels.
        sw::Store::writeText("isFristComplete", kTenTrue);
        sw::Store::writeInt("coin1", 0);
        AdsManager::ggType = c.mode;
        reload();
        complete(c.level);
        EXPECT_TRUE(shown("Canvas/GameCompleteDialoge"));
        EXPECT_EQ(shown("Canvas/GameCompleteDialoge/Next"), c.next);
        EXPECT_EQ(shown("Canvas/GameCompleteDialoge/Double"), c.dbl);
        EXPECT_EQ(shown("Canvas/GameCompleteDialoge/Money"), c.paid > 0);
        EXPECT_EQ(money(), c.paid);
        EXPECT_EQ(ui->rewardToDouble(), c.paid);
        if (c.paid == 0) {
            EXPECT_EQ(flags(), kTenTrue);
        }
    }
}

TEST_F(Hud, ADamagedFlagListIsReadWordByWordAndRewrittenWithTenWords) {
    // Only the exact word "true" counts, and missing words read as false. In the last row "TRUE",
    // "yes" and the gap become false, level 3's own word is cleared by its payment, words 5 to 10
    // stay true and the two beyond ten are dropped. The list is rewritten even when nothing is
    // paid, as for level 5.
    struct Case {
        const char* saved;
        int level, paid;
        const char* written;
    } cases[] = {
        {"true,true", 2, 120, "true,false,false,false,false,false,false,false,false,false"},
        {"true,true", 5, 0, "true,true,false,false,false,false,false,false,false,false"},
        {"", 1, 0, "false,false,false,false,false,false,false,false,false,false"},
        {"TRUE,yes,true,,true,true,true,true,true,true,true,true", 3, 140,
         "false,false,false,false,true,true,true,true,true,true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        sw::Store::writeInt("coin1", 0);
        sw::Store::writeText("isFristComplete", c.saved);
        reload();
        complete(c.level);
        EXPECT_EQ(money(), c.paid);
        EXPECT_EQ(flags(), c.written);
    }
}

TEST_F(Hud, TheDoubleVideoPaysTheFinishedLevelsRewardOnceMore) {
    AdsManager::GameEndOpeningCount = 0;
    complete(2);
    ASSERT_EQ(money(), 120);
    click("Canvas/GameCompleteDialoge/Double");
    EXPECT_TRUE(shown("Canvas/GameCompleteDialoge/popManeyPanel"));
    // Empties the record of host calls, so that the single call counted below can only come from
    // the Watch button.
    sw::HostActivity::takeCalls();
    click("Canvas/GameCompleteDialoge/popManeyPanel/Watch");
    auto calls = sw::HostActivity::takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "showVideo");
    EXPECT_EQ(calls[0].value, 7);

    // The host reports the video watched.
    ui->callOperation("getDoubleMoney");
    // 120 from the completion and the same 120 again.
    EXPECT_EQ(money(), 240);
    // The count was already 0 and does not go below it.
    EXPECT_EQ(AdsManager::GameEndOpeningCount, 0);
    EXPECT_FALSE(shown("Canvas/GameCompleteDialoge/popManeyPanel"));
    EXPECT_FALSE(shown("Canvas/GameCompleteDialoge/Double"));
    // A second answer pays nothing more.
    ui->getDoubleMoney();
    // The first answer used up the reward, so a repeated report from the host is harmless to the
    // balance.
    EXPECT_EQ(money(), 240);
}

TEST_F(Hud, DoublingPaysNothingWithoutAFirstCompletionRewardInThisDialog) {
    AdsManager::GameEndOpeningCount = 3;
    // Before any completion, after a repeated one, and in free mode.
    ui->getDoubleMoney();
    // The opening count drops by one even though nothing is paid. The three calls in this test
    // take it from 3 to 0, across a reload.
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(AdsManager::GameEndOpeningCount, 2);
    // Written after the scene has started and with no reload, so the completion must read the list
    // from the store at that moment rather than use a copy from start-up.
    sw::Store::writeText("isFristComplete", "false,true,true,true,true,true,true,true,true,true");
    complete(1);
    ui->getDoubleMoney();
    EXPECT_EQ(money(), 0);
    reload();
    complete(31);
    ui->getDoubleMoney();
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(AdsManager::GameEndOpeningCount, 0);
}

TEST_F(Hud, TheLevelEndsOnceWithTheDialogOfTheFirstEnd) {
    complete(1);
    EventManager::GameFailEvent.raise();
    EventManager::GameCompleteEvent.raise();
    EXPECT_TRUE(shown("Canvas/GameCompleteDialoge"));
    EXPECT_FALSE(shown("Canvas/GameFailDialoge"));
    EXPECT_EQ(money(), 100);
    // Had the second completion been handled, it would have found level 1 already paid and lost
    // the 100 still to be doubled.
    EXPECT_EQ(ui->rewardToDouble(), 100);

    // A fresh scene can end again; this time the failure comes first and shuts out the completion.
    reload();
    EventManager::GameFailEvent.raise();
    EXPECT_TRUE(shown("Canvas/GameFailDialoge"));
    complete(1);
    EXPECT_FALSE(shown("Canvas/GameCompleteDialoge"));
}

TEST_F(Hud, TimeUpAndRateUsHaveTheirDialogs) {
    EventManager::RateUSEvent.raise();
    EXPECT_TRUE(shown("Canvas/RateUsDialoge"));
    click("Canvas/RateUsDialoge/Later");
    EXPECT_FALSE(shown("Canvas/RateUsDialoge"));
    EventManager::RateUSEvent.raise();
    click("Canvas/RateUsDialoge/Rate");
    EXPECT_FALSE(shown("Canvas/RateUsDialoge"));
    EXPECT_EQ(sw::Store::readInt("rateuscount"), -1);

    // The rating dialog is not an end of the level, so time running out still shows its own dialog
    // afterwards.
    EventManager::GameTimeUpEvent.raise();
    EXPECT_TRUE(shown("Canvas/TimeUpDialoge"));
}

TEST_F(Hud, TheDialogsDrawOverEverythingElseOnTheCanvas) {
    // The hook adds one more object to the canvas, and is set before reload() so that it takes
    // part in the new scene. Without it the dialogs could be last merely because nothing had
    // followed them.
    afterHud = [](sw::Scene& s, sw::GameObject& canvas) {
        sw::RectTransform::of(s.createObject("MiniMap", &canvas));
    };
    reload();
    sw::GameObject& canvas = *scene->find("Canvas");
    // Later children draw over earlier ones, so the dialogs must be the last eight; their order
    // among themselves is checked too.
    const int n = canvas.transform().childCount();
    std::vector<std::string> last;
    for (int i = n - 8; i < n; ++i)
        last.push_back(canvas.child(i)->name());
    EXPECT_EQ(last,
              (std::vector<std::string>{"ObjectiveDialoge", "HowToPlayDialoge", "helpScreen",
                                        "PauseDialoge", "GameCompleteDialoge", "GameFailDialoge",
                                        "TimeUpDialoge", "RateUsDialoge"}));
}

TEST_F(Hud, TheHandBrakeHoldsTheBrakesAndTheGearLeverShiftsTheGearbox) {
    EventManager::VehicleTransmitionTypeEvent.raise(eVehicleTransmitionType::Automatic);
    int finger = sw::Input::pointerDown(centreOf("Canvas/VehicleControls/HandBrakeButton"));
    frame();
    EXPECT_TRUE(truck->inputs.BreakPress);
    sw::Input::pointerUp(finger);
    frame();
    EXPECT_FALSE(truck->inputs.BreakPress);

    EventManager::VehicleTransmitionTypeEvent.raise(eVehicleTransmitionType::Manual);
    // Puts the gearbox into a known state, free to shift and in third gear, so that the result
    // depends on the lever alone.
    truck->transmission.isShifting = false;
    truck->transmission.isDisabled = false;
    truck->transmission.gear = 3;
    ui->gearBox.get()->getComponent<GearLever>()->ShiftUp();
    EXPECT_EQ(truck->transmission.gear, 4);
    ui->gearBox.get()->getComponent<GearLever>()->ShiftDown();
    ui->gearBox.get()->getComponent<GearLever>()->ShiftDown();
    // Up once and down twice from 3 goes 4, 3, 2. No frame runs in between, so each shift has to
    // take effect at once.
    EXPECT_EQ(truck->transmission.gear, 2);
}
