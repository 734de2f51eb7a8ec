// The truck's work-mode panel: the raise and lower buttons move the real bed through the
// bed's axis, by finger or by the I and K keys, which show on the buttons; hidden, it lets go.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HudScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/DumperToolPanel.h"
#include "game/tools/DumperToolWorking.h"

using namespace game;

namespace {

// Drives the dump bed through the HUD panel and reads the result at each stage. A key or a finger
// holds a panel button, the held button sets the "Vertical1" axis, and the bed turns while that
// axis is not zero. The fixture selects the tool, switches to the tool controls and closes the
// help screen before a test starts. The tests then step whole frames, so expected angles follow
// from frame counts.
constexpr const char* kRaise = "Canvas/VehicleToolControls/DumperTool/Raise";
constexpr const char* kLower = "Canvas/VehicleToolControls/DumperTool/Lower";

struct TruckPanel : game::test::HudScene {
    DumperToolWorking* bed = nullptr;
    DumperToolPanel* panel = nullptr;

    void SetUp() override {
        HudScene::SetUp();
        bed = truck->getComponent<DumperToolWorking>();
        // Found before work mode shows it (a path search skips hidden objects).
        sw::Transform* container =
            scene->find("Canvas")->transform().find("VehicleToolControls/DumperTool");
        ASSERT_NE(container, nullptr);
        panel = container->gameObject().getComponent<DumperToolPanel>();
        ASSERT_NE(panel, nullptr);
        EventManager::ToolSelectEvent.raise(0);
        EventManager::SwitchToolControlsEvent.raise(true);
        frame();
        click("Canvas/helpScreen/Close");
    }
    // Whether the panel's raise (or lower) button is held, shown or not.
    bool pressed(const char* path) const {
        // Compares the text of the path, not the pointer, and takes every path other than kRaise
        // as lower. The button comes from the panel's own references, because a path search would
        // not find it once the panel is hidden.
        const sw::Ref<sw::GameObject>& b =
            std::string(path) == kRaise ? panel->raise : panel->lower;
        return b.get()->getComponent<sw::Button>()->isPressed();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
};

}  // namespace

TEST_F(TruckPanel, TheKeysPressTheButtonsAndTheButtonsMoveTheBed) {
    ASSERT_TRUE(shown(kRaise));
    sw::Input::pressKey("I");
    frames(50);  // 1 s
    EXPECT_TRUE(pressed(kRaise));
    EXPECT_EQ(sw::Input::getAxis("Vertical1"), 1.0f);
    // The bed turns 25 degrees a second, so 50 frames of 0.02 s bring it to about 25.
    EXPECT_NEAR(bed->bedAngle(), 25.0f, 1.0f);
    auto* fill = scene->find("Canvas/VehicleToolControls/DumperTool/BedGauge/Fill")
                     ->getComponent<sw::Image>();
    // The gauge shows the share of a 55 degree range: 25 degrees fill about 0.45 of it.
    EXPECT_NEAR(fill->fillAmount(), bed->bedAngle() / 55.0f, 0.02f);
    auto* angle = scene->find("Canvas/VehicleToolControls/DumperTool/BedGauge/Angle")
                      ->getComponent<sw::Text>();
    EXPECT_EQ(angle->text, std::to_string(static_cast<int>(std::lround(bed->bedAngle()))) + "°");
    sw::Input::releaseKey("I");
    frames(2);
    EXPECT_FALSE(pressed(kRaise));
    const float up = bed->bedAngle();
    frames(25);
    EXPECT_EQ(bed->bedAngle(), up);

    sw::Input::pressKey("K");
    frames(25);
    EXPECT_TRUE(pressed(kLower));
    EXPECT_EQ(sw::Input::getAxis("Vertical1"), -1.0f);
    // Half a second lowers the bed by about 12.5 degrees; asking for 10 leaves room for the frames
    // around the key change.
    EXPECT_LT(bed->bedAngle(), up - 10.0f);
    sw::Input::releaseKey("K");
    frames(2);
    EXPECT_FALSE(pressed(kLower));
}

TEST_F(TruckPanel, AFingerOnLowerBringsTheBedDownAndBothButtonsTogetherHoldIt) {
    sw::Input::pressKey("I");
    frames(50);
    sw::Input::releaseKey("I");
    frames(1);
    const float up = bed->bedAngle();
    int finger = sw::Input::pointerDown(centreOf(kLower));
    frames(25);
    EXPECT_TRUE(pressed(kLower));
    EXPECT_NEAR(bed->bedAngle(), up - 12.5f, 1.0f);
    sw::Input::pressKey("I");  // raise and lower at once cancel out
    frames(2);
    // Sampled two frames after the second press, once both buttons have reached the axis.
    const float held = bed->bedAngle();
    frames(10);
    EXPECT_EQ(bed->bedAngle(), held);
    sw::Input::releaseKey("I");
    sw::Input::pointerUp(finger);
    frames(2);
    EXPECT_EQ(sw::Input::getAxis("Vertical1"), 0.0f);
}

TEST_F(TruckPanel, BackToDrivingTheHiddenPanelLetsGoOfTheBed) {
    sw::Input::pressKey("I");
    frames(10);
    EXPECT_GT(bed->bedAngle(), 0.0f);
    EventManager::SwitchToolControlsEvent.raise(false);
    frames(2);
    EXPECT_FALSE(shown(kRaise));
    EXPECT_FALSE(pressed(kRaise));
    EXPECT_EQ(sw::Input::getAxis("Vertical1"), 0.0f);
    const float left = bed->bedAngle();
    frames(25);
    EXPECT_EQ(bed->bedAngle(), left);
    sw::Input::releaseKey("I");
}
