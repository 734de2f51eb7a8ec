/*
 * Assembles HUD elements as small trees of game objects. Most pieces go through place, which pins
 * them to one point of their parent; overlays, captions and rings stretch over the parent instead.
 * The builders keep no state: the scene creates the objects, and the caller gets a reference for
 * adding children, handlers or later changes.
 */
#include "game/scenes/HudWidgets.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace game {

// Both anchors are the same point, so the parent's size drops out: sizeDelta is the real size and
// anchoredPosition the pivot's offset from that point. With anchor {1, 1}, position {-50, -50},
// size {80, 80} and the default pivot, the element ends 10 units short of the parent's top and
// right edges.
sw::RectTransform& HudWidgets::place(sw::GameObject& o, sw::Vector2 anchor, sw::Vector2 position,
                                     sw::Vector2 size, sw::Vector2 pivot) {
    auto& rt = sw::RectTransform::of(o);
    rt.setAnchors(anchor, anchor);
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

sw::GameObject& HudWidgets::dialog(sw::Scene& scene, sw::GameObject& canvas,
                                   const std::string& name, sw::Vector2 panelSize,
                                   sw::Color accent) {
    sw::GameObject& overlay = scene.createObject(name, &canvas);
    sw::RectTransform::of(overlay).stretchToParent();
    auto& shade = overlay.addComponent<sw::Image>();
    shade.color = HudLook::dim;

    sw::GameObject& panel = scene.createObject("Panel", &overlay);
    place(panel, {0.5f, 0.5f}, {}, panelSize);
    auto& bg = panel.addComponent<sw::Image>();
    bg.sprite = sw::SpriteFactory::roundedPanel(24);
    bg.type = sw::Image::Type::Sliced;
    bg.color = HudLook::slate;
    // Presses on the panel fall through to the overlay's image behind it, which keeps its raycast
    // target and so blocks the HUD below.
    bg.raycastTarget = false;

    // A coloured band across the top of the panel carries the title.
    sw::GameObject& band = scene.createObject("Band", &panel);
    auto& brt = sw::RectTransform::of(band);
    brt.setAnchors({0, 1}, {1, 1});
    brt.pivot = {0.5f, 1.0f};
    brt.anchoredPosition = {0, 0};
    // The anchors span the panel's width, so an x of 0 means full width, while y is the plain
    // height of 84.
    brt.sizeDelta = {0, 84};
    auto& bi = band.addComponent<sw::Image>();
    bi.sprite = sw::SpriteFactory::roundedPanel(24);
    bi.type = sw::Image::Type::Sliced;
    bi.color = accent;
    bi.raycastTarget = false;

    // Children added by the caller join an overlay that is already inactive; showing the dialog
    // takes setActive(true) on the overlay itself.
    overlay.setActive(false);
    return overlay;
}

sw::Text& HudWidgets::label(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                            const std::string& text, sw::Vector2 position, sw::Vector2 size,
                            int fontSize, sw::Color color, sw::TextAnchor alignment) {
    sw::GameObject& o = scene.createObject(name, &parent);
    place(o, {0.5f, 0.5f}, position, size);
    auto& t = o.addComponent<sw::Text>();
    t.setText(text);
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = color;
    return t;
}

sw::Button& HudWidgets::textButton(sw::Scene& scene, sw::GameObject* parent,
                                   const std::string& name, const std::string& caption,
                                   sw::Vector2 position, sw::Vector2 size,
                                   std::function<void()> onClick, sw::Color fill) {
    sw::GameObject& o = scene.createObject(name, parent);
    place(o, {0.5f, 0.5f}, position, size);
    auto& image = o.addComponent<sw::Image>();
    image.sprite = sw::SpriteFactory::roundedPanel(18);
    image.type = sw::Image::Type::Sliced;
    auto& b = o.addComponent<sw::Button>();
    b.normalColor = fill;
    b.pressedColor = HudLook::pressed;
    // An empty function is left out because calling one throws; the caller can still add a
    // listener through the returned button.
    if (onClick)
        b.onClick.addListener(std::move(onClick));
    sw::GameObject& t = scene.createObject("Text", &o);
    sw::RectTransform::of(t).stretchToParent();
    auto& tx = t.addComponent<sw::Text>();
    tx.setText(caption);
    // A button 80 or more units high starts at 32, a 68 unit one at 28. Best fit may shrink a long
    // caption down to 16 but never grows it past the starting size.
    tx.fontSize = size.y >= 80 ? 32 : 28;
    tx.alignment = sw::TextAnchor::MiddleCenter;
    tx.color = HudLook::white;
    tx.resizeTextForBestFit = true;
    tx.resizeTextMinSize = 16;
    tx.resizeTextMaxSize = tx.fontSize;
    return b;
}

sw::Button& HudWidgets::iconButton(sw::Scene& scene, sw::GameObject& parent,
                                   const std::string& name, sw::SpritePtr icon, sw::Vector2 anchor,
                                   sw::Vector2 position, float diameter,
                                   std::function<void()> onClick) {
    sw::GameObject& o = scene.createObject(name, &parent);
    place(o, anchor, position, {diameter, diameter});
    auto& disc = o.addComponent<sw::Image>();
    disc.sprite = sw::SpriteFactory::circle();
    auto& b = o.addComponent<sw::Button>();
    b.normalColor = HudLook::slate;
    b.pressedColor = HudLook::yellow;
    if (onClick)
        b.onClick.addListener(std::move(onClick));
    sw::GameObject& ring = scene.createObject("Ring", &o);
    sw::RectTransform::of(ring).stretchToParent();
    auto& r = ring.addComponent<sw::Image>();
    r.sprite = sw::SpriteFactory::ring(0.06f);
    r.color = sw::Color(1, 1, 1, 0.55f);
    // Ring and icon ignore pointers, so the disc that carries the button receives the press.
    r.raycastTarget = false;
    sw::GameObject& i = scene.createObject("Icon", &o);
    // At 55% of the diameter the icon's corners stay inside the disc: for 100 units the square is
    // 55 wide and its diagonal about 78.
    place(i, {0.5f, 0.5f}, {}, {diameter * 0.55f, diameter * 0.55f});
    auto& img = i.addComponent<sw::Image>();
    img.sprite = std::move(icon);
    img.preserveAspect = true;
    img.raycastTarget = false;
    return b;
}

}  // namespace game
