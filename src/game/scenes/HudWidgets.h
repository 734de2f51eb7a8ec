#pragma once
// Building blocks of the gameplay HUD, laid out in canvas units of the 1280 x 720 reference
// canvas: full-screen dialog overlays, rounded panels, labels and buttons in the HUD's look
// (dark slate panels, machine-yellow accents).

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/core/Vector.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

namespace sw {
class Button;
class RectTransform;
class Text;
}  // namespace sw

namespace game {

struct HudLook {
    static constexpr sw::Color slate = sw::Color::hex(0x1E2A36, 0.92f);
    static constexpr sw::Color slateLight = sw::Color::hex(0x3B5368, 0.95f);
    static constexpr sw::Color pressed = sw::Color::hex(0x121A22, 0.95f);
    static constexpr sw::Color yellow = sw::Color::hex(0xF2B705);
    static constexpr sw::Color orange = sw::Color::hex(0xF26B1D);
    static constexpr sw::Color green = sw::Color::hex(0x3E9B4F);
    static constexpr sw::Color red = sw::Color::hex(0xC0392B);
    static constexpr sw::Color white = sw::Color::hex(0xF2F2EE);
    static constexpr sw::Color dim = sw::Color(0.0f, 0.0f, 0.0f, 0.6f);
};

class HudWidgets {
public:
    // A RectTransform anchored at one point of the parent.
    static sw::RectTransform& place(sw::GameObject& o, sw::Vector2 anchor, sw::Vector2 position,
                                    sw::Vector2 size, sw::Vector2 pivot = {0.5f, 0.5f});
    // A dialog: a full-screen dimmed overlay that takes every pointer, so nothing under it can
    // be pressed, with a rounded panel of `panelSize` in the middle. Hidden until shown.
    // Titles, texts and buttons are added as children of the returned overlay, positioned from
    // the screen's centre (the panel's centre).
    static sw::GameObject& dialog(sw::Scene& scene, sw::GameObject& canvas, const std::string& name,
                                  sw::Vector2 panelSize, sw::Color accent = HudLook::yellow);
    // A text element.
    static sw::Text& label(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                           const std::string& text, sw::Vector2 position, sw::Vector2 size,
                           int fontSize, sw::Color color = HudLook::white,
                           sw::TextAnchor alignment = sw::TextAnchor::MiddleCenter);
    // A rounded button with a caption; `fill` is its colour at rest. A null parent makes a
    // root object (a template's copy is parented by whoever instantiates it).
    static sw::Button& textButton(sw::Scene& scene, sw::GameObject* parent, const std::string& name,
                                  const std::string& caption, sw::Vector2 position,
                                  sw::Vector2 size, std::function<void()> onClick,
                                  sw::Color fill = HudLook::slateLight);
    // A round button with an icon, anchored at `anchor` of the parent.
    static sw::Button& iconButton(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                                  sw::SpritePtr icon, sw::Vector2 anchor, sw::Vector2 position,
                                  float diameter, std::function<void()> onClick);
};

}  // namespace game
