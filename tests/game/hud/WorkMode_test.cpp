// Switching between the driving controls and the work-tool panels, and the help screen that
// comes with the first switch.

#include <gtest/gtest.h>

#include "HudScene.h"
#include "engine/core/Time.h"

using namespace game;

namespace {

struct WorkMode : game::test::HudScene {};

constexpr const char* kDriving = "Canvas/VehicleControls";
constexpr const char* kTools = "Canvas/VehicleToolControls";
constexpr const char* kHelp = "Canvas/helpScreen";

}  // namespace

TEST_F(WorkMode, TheToolGroupHoldsOnePanelPerVehicleInVehicleOrder) {
    sw::GameObject* tools = object("VehicleToolControls");
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->transform().childCount(), 2);
    EXPECT_EQ(tools->child(0)->name(), "DumperTool");
    EXPECT_EQ(tools->child(1)->name(), "ExcavatorTool");
    EXPECT_TRUE(shown(kDriving));
    EXPECT_FALSE(shown(kTools));
    EXPECT_FALSE(shown(kHelp));
}

TEST_F(WorkMode, TheSwitchButtonTogglesTheGroupsAndShowsTheHelpScreenTheFirstTimeOnly) {
    click("Canvas/SwitchButton");
    EXPECT_TRUE(buttons->temp);
    EXPECT_FALSE(shown(kDriving));
    EXPECT_TRUE(shown(kTools));
    EXPECT_TRUE(shown(kHelp));
    EXPECT_TRUE(ui->helpScreenDone);

    click("Canvas/helpScreen/Close");
    EXPECT_FALSE(shown(kHelp));
    EXPECT_TRUE(shown(kTools));

    click("Canvas/SwitchButton");
    EXPECT_FALSE(buttons->temp);
    EXPECT_TRUE(shown(kDriving));
    EXPECT_FALSE(shown(kTools));

    click("Canvas/SwitchButton");
    EXPECT_TRUE(shown(kTools));
    EXPECT_FALSE(shown(kHelp)) << "the help screen comes once per scene load";
}

TEST_F(WorkMode, TheButtonSendsTheOppositeOfItsOwnLastValue) {
    // A level may enter work mode by the event without touching the button's state; the
    // button's next press then sends true again.
    EventManager::SwitchToolControlsEvent.raise(true);
    EXPECT_TRUE(shown(kTools));
    buttons->SwitchControls();
    EXPECT_TRUE(buttons->temp);
    EXPECT_TRUE(shown(kTools));
    buttons->SwitchControls();
    EXPECT_TRUE(shown(kDriving));
}

TEST_F(WorkMode, KeyQPressesTheSwitchButtonWhileTheGameRuns) {
    sw::Input::pressKey("T");
    frame();
    sw::Input::releaseKey("T");
    frame();
    EXPECT_TRUE(shown(kTools));
    // Frozen under a dialog, the key waits.
    sw::Time::setTimeScale(0.0f);
    sw::Input::pressKey("T");
    frame();
    sw::Input::releaseKey("T");
    frame();
    sw::Time::setTimeScale(1.0f);
    EXPECT_TRUE(shown(kTools));
}

TEST_F(WorkMode, ToolSelectShowsThatVehiclesPanelAndLeavesTheOther) {
    EventManager::SwitchToolControlsEvent.raise(true);
    sw::GameObject& tools = *scene->find(kTools);
    EventManager::ToolSelectEvent.raise(1);
    EXPECT_FALSE(tools.child(0)->activeSelf());
    EXPECT_TRUE(tools.child(1)->activeSelf());
    EventManager::ToolSelectEvent.raise(0);
    EXPECT_TRUE(tools.child(0)->activeSelf());
    EXPECT_TRUE(tools.child(1)->activeSelf());
    // A number without a panel changes nothing.
    EventManager::ToolSelectEvent.raise(5);
    EXPECT_TRUE(tools.child(0)->activeSelf());
}
