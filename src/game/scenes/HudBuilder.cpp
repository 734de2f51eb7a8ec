#include "game/scenes/HudBuilder.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/hud/Generic_UI_Controllers.h"
#include "game/hud/KeyButton.h"
#include "game/hud/UIManager.h"
#include "game/scenes/HudWidgets.h"
#include "game/tools/ExcavatorToolPanel.h"

namespace game {

namespace {

using sw::Vector2;

// An empty full-screen group; hidden groups keep their children's own active flags.
sw::GameObject& group(sw::Scene& scene, sw::GameObject& parent, const std::string& name) {
    sw::GameObject& g = scene.createObject(name, &parent);
    sw::RectTransform::of(g).stretchToParent();
    return g;
}

void buildHelpScreen(sw::Scene& scene, sw::GameObject& canvas, UIManager& ui,
                     Generic_UI_Controllers& controls) {
    sw::GameObject& help = HudWidgets::dialog(scene, canvas, "helpScreen", {760, 420});
    HudWidgets::label(scene, help, "Title", "作业模式", {0, 168}, {600, 64}, 38, HudLook::slate);
    sw::Text& body =
        HudWidgets::label(scene, help, "Text",
                          "车辆已停稳，驾驶按键已隐藏。\n"
                          "用作业摇杆操作挖掘机的机械臂或自卸车的车斗。\n"
                          "点击右侧的切换按钮（电脑上按 Q）回到驾驶模式。\n" +
                              std::string(ExcavatorToolPanel::helpText()),
                          {0, -10}, {680, 250}, 28, HudLook::white, sw::TextAnchor::MiddleLeft);
    body.lineSpacing = 1.25f;
    body.resizeTextForBestFit = true;
    body.resizeTextMinSize = 18;
    body.resizeTextMaxSize = 28;
    HudWidgets::iconButton(scene, help, "Close", sw::SpriteFactory::close(), {0.5f, 0.5f},
                           {346, 176}, 64, [&controls] { controls.HelpScreenCross(); });
    ui.helpScreen = &help;
}

}  // namespace

UIManager& HudBuilder::build(sw::Scene& scene, sw::GameObject& canvas,
                             sw::GameObject& vehicleControls) {
    sw::GameObject& hud = scene.createObject("HUD", &canvas);
    auto& ui = hud.addComponent<UIManager>();
    auto& controls = hud.addComponent<Generic_UI_Controllers>();
    ui.VehicleControls = &vehicleControls;

    // Work mode's panels; each tool's builder fills its container.
    sw::GameObject& tools = group(scene, canvas, "VehicleToolControls");
    sw::GameObject& dumperTool = group(scene, tools, "DumperTool");
    sw::GameObject& excavatorTool = group(scene, tools, "ExcavatorTool");
    ExcavatorToolPanel::build(excavatorTool);
    dumperTool.setActive(false);
    excavatorTool.setActive(false);
    tools.setActive(false);
    ui.VehicleToolControls = &tools;

    // The switch between driving and work mode, on the right edge below the camera views.
    sw::Button& switchButton =
        HudWidgets::iconButton(scene, canvas, "SwitchButton", sw::SpriteFactory::gear(), {1, 0.5f},
                               {-70, 40}, 96, [&controls] { controls.SwitchControls(); });
    switchButton.gameObject().addComponent<KeyButton>("Q");

    buildHelpScreen(scene, canvas, ui, controls);
    return ui;
}

}  // namespace game
