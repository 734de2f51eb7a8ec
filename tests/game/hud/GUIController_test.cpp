// The dashboard: speed and gear read-outs, the engine-speed needle, the axle buttons of the
// vehicle in view and the ABS / AWD toggles.

#include <gtest/gtest.h>

#include "HudScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hud/GUIController.h"

using namespace game;

namespace {

struct Dashboard : game::test::HudScene {
    GUIController* gui = nullptr;
    void SetUp() override {
        HudScene::SetUp();
        gui = object("Dashboard")->getComponent<GUIController>();
        // The camera's new target is seen in one frame and its buttons built in the next.
        frames(2);
    }
    std::string text(const sw::Ref<sw::Text>& t) { return t.get()->text; }
    std::string axleText(int i) {
        return gui->transaxleButtons[i].get()->getComponentInChildren<sw::Text>(true)->text;
    }
    // A frame without a physics step, so the car's values stay as the test set them.
    void still() { engine.frame(0.0f); }
};

}  // namespace

TEST(DashboardReadings, SpeedIsThreeTimesTheCarsSpeedRoundedHalfToEven) {
    struct Case {
        float carSpeed;
        bool metric;
        int shown;
    } cases[] = {{10, true, 30},  {10, false, 19}, {0.5f, true, 2}, {1.5f, true, 4},
                 {2.5f, true, 8}, {0.8f, true, 2}, {0, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GUIController::displaySpeed(c.carSpeed, c.metric), c.shown) << c.carSpeed;
}

TEST(DashboardReadings, TheNeedleTurnsClockwiseFrom225To315AndWrapsAtZero) {
    struct Case {
        float rpm, angle;
    } cases[] = {{0, 225}, {2500, 157.5f}, {5000, 90}, {9000, 342}, {10000, 315}, {11000, 288}};
    for (const Case& c : cases)
        EXPECT_NEAR(GUIController::needleAngle(c.rpm, 10000, 315, 225), c.angle, 1e-3f) << c.rpm;
}

TEST(DashboardReadings, GearLabelsByGearboxIndex) {
    auto gears = GUIController::defaultGears();
    EXPECT_EQ(gears[0], "R");
    EXPECT_EQ(gears[1], "N");
    EXPECT_EQ(gears[2], "1");
    EXPECT_EQ(gears[6], "5");
    EXPECT_EQ(gears[21], "20");
}

TEST_F(Dashboard, TheTextsShowThePreviousFramesSpeedAndGear) {
    // The camera looks at a point inside the truck: the dashboard shows the truck.
    ASSERT_EQ(gui->car(), truck);
    truck->speed = 10;
    truck->transmission.gear = 0;
    still();
    EXPECT_EQ(text(gui->speedUI), "0");
    still();
    EXPECT_EQ(text(gui->speedUI), "30");
    EXPECT_EQ(text(gui->unitUI), "km/h");
    EXPECT_EQ(text(gui->gearUI), "R");
    truck->transmission.gear = 1;
    gui->isMetric = false;
    still();
    still();
    EXPECT_EQ(text(gui->speedUI), "19");
    EXPECT_EQ(text(gui->unitUI), "mph");
    EXPECT_EQ(text(gui->gearUI), "N");
    truck->transmission.gear = 2;
    still();
    still();
    EXPECT_EQ(text(gui->gearUI), "1");
}

TEST_F(Dashboard, TheNeedleFollowsTheEngineSpeedSmoothly) {
    // Factor 6 x the frame time: a tenth of the way at 1/60 s ...
    gui->rpm = 0;
    engine.frame(1.0f / 60.0f);
    const float engineRpm = truck->engine.currentRpm;
    ASSERT_GT(engineRpm, 100.0f);
    EXPECT_NEAR(gui->rpm, 0.1f * engineRpm, 1.0f);
    // ... the whole way at a sixth of a second or more.
    engine.frame(0.25f);
    EXPECT_NEAR(gui->rpm, truck->engine.currentRpm, 1e-3f);

    struct Case {
        float rpm, angle;
    } cases[] = {{0, 225}, {5000, 90}, {11000, 288}};
    for (const Case& c : cases) {
        gui->rpm = c.rpm;
        truck->engine.currentRpm = c.rpm;
        still();
        EXPECT_NEAR(gui->rpmNeedle.get()->transform().eulerAngles().z, c.angle, 0.05f) << c.rpm;
    }
}

TEST_F(Dashboard, TheLastDrivenAxleStaysDriven) {
    ASSERT_EQ(gui->transaxleButtons.size(), truck->axleInfos.size());
    ASSERT_EQ(truck->axleInfos.size(), 3u);
    for (AxleInfo& a : truck->axleInfos)
        a.motor = false;
    truck->axleInfos[1].motor = true;
    struct Step {
        int press;
        bool motors[3];
        const char* label;
    } steps[] = {
        {1, {false, true, false}, "Axle 2 [powered]"},
        {0, {true, true, false}, "Axle 1 [powered]"},
        {1, {true, false, false}, "Axle 2 [passive]"},
        {0, {true, false, false}, "Axle 1 [powered]"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        // A finger on the axle's button.
        sw::GameObject& b = *gui->transaxleButtons[s.press].get();
        int finger = sw::Input::pointerDown(b.getComponent<sw::RectTransform>()->screenCenter());
        frame();
        sw::Input::pointerUp(finger);
        frame();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(truck->axleInfos[i].motor, s.motors[i]) << i;
        EXPECT_EQ(axleText(s.press), s.label);
    }
}

TEST_F(Dashboard, TheAxleButtonsFollowTheVehicleInView) {
    ASSERT_EQ(gui->transaxleButtons.size(), 3u);
    EXPECT_EQ(axleText(0), truck->axleInfos[0].motor ? "Axle 1 [powered]" : "Axle 1 [passive]");
    // The column stands on the left, 200 units under the top edge and 50 apart.
    sw::Vector2 first =
        gui->transaxleButtons[0].get()->getComponent<sw::RectTransform>()->screenCenter();
    sw::Vector2 second =
        gui->transaxleButtons[1].get()->getComponent<sw::RectTransform>()->screenCenter();
    EXPECT_NEAR(first.x, 100.0f, 0.5f);
    EXPECT_NEAR(first.y, 720.0f - 200.0f, 0.5f);
    EXPECT_NEAR(first.y - second.y, 50.0f, 0.5f);

    // A target inside no vehicle: the old buttons go, none come.
    sw::GameObject& post = scene->createObject("Post");
    rig->orbitCam.get()->TargetLookAt = &post;
    frames(2);
    EXPECT_TRUE(gui->transaxleButtons.empty());
    EXPECT_EQ(gui->car(), nullptr);
    rig->orbitCam.get()->TargetLookAt = truck->gameObject().child("campos")->child(0);
    frames(2);
    EXPECT_EQ(gui->transaxleButtons.size(), 3u);
    int buttons = 0;
    for (auto& o : scene->objects())
        if (o->name() == "AxleButton" && !o->isDestroyed())
            ++buttons;
    EXPECT_EQ(buttons, 3) << "earlier columns are destroyed";
}

TEST_F(Dashboard, TheTogglesInvertAbsAndAwd) {
    const bool abs = truck->abs, awd = truck->awd;
    click("Canvas/Dashboard/Abs");
    EXPECT_EQ(truck->abs, !abs);
    gui->ToggleAbs(true);
    EXPECT_EQ(truck->abs, abs);
    click("Canvas/Dashboard/Awd");
    EXPECT_EQ(truck->awd, !awd);
    frame();
    EXPECT_EQ(text(gui->awdUI), truck->awd ? "AWD 开" : "AWD 关");
}

TEST_F(Dashboard, LevelResetLoadsTheSceneAgain) {
    sw::Scene* before = scene;
    gui->levelReset();
    frame();
    EXPECT_NE(engine.scenes().activeScene(), before);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Gameplay");
}
