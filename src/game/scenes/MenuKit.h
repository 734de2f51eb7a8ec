#pragma once
// Building blocks of the menu scenes, in the game's look: dark slate panels with white text and
// yellow accents, big rounded buttons that shrink while pressed, animated overlays ("in"/"out"),
// money read-outs with their free-coins buttons. Canvases match the screen's height, so a
// 1280 x 720 layout keeps its size on a wider phone and only gains room at the sides; every
// label shrinks its font to fit its box.

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

namespace sw {
class Button;
class Image;
class Text;
}  // namespace sw

namespace game {

struct MenuPalette {
    static constexpr sw::Color slate = sw::Color::hex(0x1E2A36, 0.86f);  // panels
    static constexpr sw::Color slateSolid = sw::Color::hex(0x1E2A36);
    static constexpr sw::Color slateLight = sw::Color::hex(0x34495C);  // cards, rows
    static constexpr sw::Color yellow = sw::Color::hex(0xF2B705);      // accents, main buttons
    static constexpr sw::Color dark = sw::Color::hex(0x2B2F33);        // text on yellow
    static constexpr sw::Color white = sw::Color::hex(0xF4F5F2);
    static constexpr sw::Color muted = sw::Color::hex(0xA9B4BE);  // secondary text
    static constexpr sw::Color orange = sw::Color::hex(0xF26B1D);
    static constexpr sw::Color green = sw::Color::hex(0x2E9E5B);
    static constexpr sw::Color blue = sw::Color::hex(0x2F6DB5);
    static constexpr sw::Color grey = sw::Color::hex(0x5E6B75);
    static constexpr sw::Color shade = sw::Color::hex(0x0B1118, 0.62f);  // behind overlays
};

enum class ButtonStyle {
    Primary,    // yellow with dark text
    Secondary,  // slate with white text
    Accent,     // orange with white text (adverts)
    Good,       // green with white text
};

class MenuKit {
public:
    // A screen-space canvas (reference 1280 x 720, matching height) with its camera-less root.
    static sw::GameObject& canvas(sw::Scene& scene, const std::string& name = "Canvas",
                                  int sortOrder = 0);
    // An empty UI element anchored at `anchor` of its parent (pivot at its centre).
    static sw::GameObject& node(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                                sw::Vector2 pos, sw::Vector2 size,
                                sw::Vector2 anchor = {0.5f, 0.5f});
    // An element filling its parent.
    static sw::GameObject& fill(sw::Scene& scene, sw::GameObject& parent, const std::string& name);
    // A rounded panel.
    static sw::Image& panel(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                            sw::Vector2 pos, sw::Vector2 size, sw::Color colour, int radius = 18,
                            sw::Vector2 anchor = {0.5f, 0.5f});
    // A label whose font shrinks (down to 18) until the text fits its box.
    static sw::Text& label(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                           const std::string& text, sw::Vector2 pos, sw::Vector2 size, int fontSize,
                           sw::Color colour = MenuPalette::white,
                           sw::TextAnchor align = sw::TextAnchor::MiddleCenter,
                           sw::Vector2 anchor = {0.5f, 0.5f});
    // A picture.
    static sw::Image& icon(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                           sw::SpritePtr sprite, sw::Vector2 pos, sw::Vector2 size,
                           sw::Color colour = MenuPalette::white,
                           sw::Vector2 anchor = {0.5f, 0.5f});
    // A rounded button with a centred "Text" label; it shrinks to 0.8 while held and runs
    // onClick (after the click sound the handler raises itself) on release.
    static sw::Button& button(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                              const std::string& text, sw::Vector2 pos, sw::Vector2 size,
                              ButtonStyle style, std::function<void()> onClick,
                              sw::Vector2 anchor = {0.5f, 0.5f}, int fontSize = 30);
    // A round icon button with a caption under it.
    static sw::Button& iconButton(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                                  sw::SpritePtr sprite, const std::string& caption, sw::Vector2 pos,
                                  std::function<void()> onClick, sw::Vector2 anchor = {0.5f, 0.5f});
    // Shrinks `object` while a pointer holds it (menu buttons' press look).
    static void pressScale(sw::GameObject& object);
    // A copy of a white sprite with its colour baked in (for looks chosen by sprite).
    static sw::SpritePtr coloured(const sw::SpritePtr& white, sw::Color colour);
    static sw::SpritePtr roundedButtonSprite(sw::Color colour);

    // Animator controllers: overlays ("in"/"out", fading and scaling the window), a menu page
    // ("out" fading it, after an idle state of `idleSeconds`), and a looping pulse.
    static std::shared_ptr<const sw::AnimatorController> overlayController();
    // With `idleClip` the idle state plays a (still) one-second clip instead of waiting empty.
    static std::shared_ptr<const sw::AnimatorController> pageController(float idleSeconds,
                                                                        bool idleClip = false);
    // The pulse scales `path` (a child of the animated object; empty: the object itself).
    static std::shared_ptr<const sw::AnimatorController> pulseController(
        const std::string& path = {});
    // Adds an animator with `controller` to `object`, its "alpha" channel driving a CanvasGroup
    // on the object, on unscaled time.
    static void animate(sw::GameObject& object,
                        std::shared_ptr<const sw::AnimatorController> controller);

    // An overlay: child 0 "Shade" (dims and blocks what is behind), child 1 "Window" (the
    // animated dialog, `size`, with a title and a "Close" cross calling onClose). Starts hidden.
    // With windowFirst the root itself is the shade and the window is child 0.
    struct Overlay {
        sw::GameObject* root;
        sw::GameObject* window;
    };
    static Overlay overlay(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                           sw::Vector2 size, const std::string& title,
                           std::function<void()> onClose, bool windowFirst = false);

    // A money read-out: a pill with a coin, the amount ("Text") and a "+" free-coins button
    // ("Plus": a plain coin button for the advert manager's slots).
    struct MoneyPill {
        sw::GameObject* root;
        sw::Text* text;
        sw::GameObject* plus;
    };
    static MoneyPill moneyPill(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                               sw::Vector2 pos, sw::Vector2 anchor = {0.5f, 0.5f});
    // A countdown free-coins button: child 0 the time text, child 1 the button (with a pulse).
    static sw::GameObject& countdownCoins(sw::Scene& scene, sw::GameObject& parent,
                                          const std::string& name, sw::Vector2 pos,
                                          sw::Vector2 anchor = {0.5f, 0.5f});
    // The loading panel: a full-screen page with a title and a filled bar ("Bar/Fill").
    static sw::GameObject& loadingPanel(sw::Scene& scene, sw::GameObject& parent,
                                        sw::Image** fill = nullptr);
    // A page header: a back button at the top-left and a title at the top centre.
    static void header(sw::Scene& scene, sw::GameObject& parent, const std::string& title,
                       std::function<void(sw::GameObject&)> onBack);
};

}  // namespace game
