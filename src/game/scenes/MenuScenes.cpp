/*
 * Builds the three menu screens in code: each builder puts a camera and a canvas into the scene it
 * is given, then hangs titles and buttons under the canvas root. Everything after that happens in
 * click handlers, which load a scene by number and, when a level or free mode is chosen, save
 * levelno first. The path runs from the main menu to mode selection, then through level selection
 * to gameplay, while free mode goes straight to gameplay. Locks are worked out while the level
 * screen is being built, so a newly unlocked level shows once that screen is built again.
 */
#include "game/scenes/MenuScenes.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/monetisation/CreateAD.h"
#include "game/monetisation/FreeCoinsButton.h"
#include "game/scenes/GameplayScene.h"

namespace game {
namespace {

// Button captions only, titles are white; the value equals MenuPalette::yellow, so change both to
// keep the menus matching.
constexpr sw::Color kYellow = sw::Color::hex(0xF2B705);

// Returns the canvas root, which the builders pass as parent to label() and button(). The camera
// sits beside it, not under it, and supplies the plain background colour.
sw::GameObject& canvas(sw::Scene& scene) {
    sw::GameObject& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    auto& c = cam.addComponent<sw::Camera>();
    c.clearFlags = sw::CameraClear::SolidColor;
    c.backgroundColor = sw::Color::hex(0x2B3A4A);
    sw::GameObject& root = scene.createObject("Canvas");
    root.addComponent<sw::RectTransform>();
    root.addComponent<sw::Canvas>();
    return root;
}

sw::Text& label(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                const std::string& text, sw::Vector2 pos, sw::Vector2 size, int fontSize) {
    sw::GameObject& g = scene.createObject(name, &parent);
    auto& rt = g.addComponent<sw::RectTransform>();
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    auto& t = g.addComponent<sw::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = sw::TextAnchor::MiddleCenter;
    t.setTint(sw::Color::white());
    return t;
}

sw::Button& button(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                   const std::string& text, sw::Vector2 pos, sw::Vector2 size,
                   std::function<void()> onClick) {
    sw::GameObject& g = scene.createObject(name, &parent);
    auto& rt = g.addComponent<sw::RectTransform>();
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    auto& image = g.addComponent<sw::Image>();
    image.sprite = sw::SpriteFactory::roundedPanel(18);
    // Slicing keeps the rounded corners in shape on buttons as different as 180 x 80 and 320 x
    // 120.
    image.type = sw::Image::Type::Sliced;
    auto& b = g.addComponent<sw::Button>();
    // The button tints its image: light slate at rest, darker pressed, dimmed when locked.
    b.normalColor = sw::Color::hex(0x3B5368, 0.95f);
    b.pressedColor = sw::Color::hex(0x121A22, 0.95f);
    b.disabledColor = sw::Color::hex(0x3A4652, 0.6f);
    // The listener owns the moved-in action, so it outlives this call. The sound is raised before
    // the action, which may load another scene.
    b.onClick.addListener([f = std::move(onClick)] {
        EventManager::ClickSoundEvent.raise();
        f();
    });
    sw::GameObject& t = scene.createObject("Text", &g);
    // The caption fills the button's rectangle, so it stays centred at any size.
    t.addComponent<sw::RectTransform>().stretchToParent();
    auto& tx = t.addComponent<sw::Text>();
    tx.text = text;
    tx.fontSize = 30;
    tx.alignment = sw::TextAnchor::MiddleCenter;
    tx.setTint(kYellow);
    return b;
}

// Index 0 is the main menu, 1 mode selection and 2 level selection; the handlers below rely on
// that order.
void load(int index) {
    sw::Engine::instance().scenes().loadScene(index);
}

}  // namespace

void MenuScenes::buildMainMenu(sw::Scene& scene) {
    CreateAD::placeIn(scene);
    sw::GameObject& root = canvas(scene);
    label(scene, root, "Title", "工地卡车", {0, 160}, {800, 120}, 72);
    button(scene, root, "Play", "开始游戏", {0, -40}, {320, 96}, [] { load(1); });
    FreeCoinsButton::build(scene, root, "FreeCoins", {1, 1}, {-110, -80});
}

void MenuScenes::buildModeSelection(sw::Scene& scene) {
    CreateAD::placeIn(scene);
    sw::GameObject& root = canvas(scene);
    label(scene, root, "Title", "选择模式", {0, 220}, {800, 100}, 56);
    button(scene, root, "Career", "职业模式", {-200, 0}, {320, 120}, [] { load(2); });
    button(scene, root, "Free", "自由模式", {200, 0}, {320, 120}, [] {
        // Saved before loading, because gameplay learns the chosen level from this key alone.
        SaveKeys::levelno.write(SaveKeys::kFreeModeLevel);
        load(GameplayScene::kBuildIndex);
    });
    button(scene, root, "Back", "返回", {-520, 290}, {180, 80}, [] { load(0); });
}

void MenuScenes::buildLevelSelection(sw::Scene& scene) {
    CreateAD::placeIn(scene);
    sw::GameObject& root = canvas(scene);
    SaveKeys::unlocklevelno.ensure();
    label(scene, root, "Title", "选择关卡", {0, 250}, {800, 100}, 56);
    const int unlocked = SaveKeys::unlocklevelno.read();
    for (int i = 1; i <= SaveKeys::kCareerLevels; ++i) {
        // Five columns 220 apart, in two rows: level 1 sits at x -440, level 5 at 440, and level 6
        // starts the lower row at -440 again. There are ten places; an eleventh level would land
        // on level 6.
        float x = -440.0f + ((i - 1) % 5) * 220.0f;
        float y = (i <= 5) ? 70.0f : -130.0f;
        auto& b = button(scene, root, "Level" + std::to_string(i), std::to_string(i), {x, y},
                         {180, 160}, [i] {
                             SaveKeys::levelno.write(i);
                             load(GameplayScene::kBuildIndex);
                         });
        // With 3 unlocked, levels 1 to 3 can be pressed and the rest are dimmed and get a padlock.
        b.setInteractable(i <= unlocked);
        if (i > unlocked) {
            // A padlock over every level beyond the highest unlocked one.
            sw::GameObject& lock = scene.createObject("Lock", &b.gameObject());
            auto& rt = lock.addComponent<sw::RectTransform>();
            // Below the centre, leaving the level number readable above it.
            rt.anchoredPosition = {0, -40};
            rt.sizeDelta = {44, 44};
            auto& img = lock.addComponent<sw::Image>();
            img.sprite = sw::SpriteFactory::lock();
            // The padlock is decoration and must not take pointer hits meant for the button
            // beneath.
            img.raycastTarget = false;
            img.setTint(sw::Color::hex(0xF2F2EE, 0.9f));
        }
    }
    button(scene, root, "Back", "返回", {-520, 290}, {180, 80}, [] { load(1); });
}

}  // namespace game
