/*
 * Builds the menu's UI pieces in layers: node() places a rectangle, panel(), label() and icon()
 * put a graphic on it, button() adds clicks and press feedback to a panel, and the overlay, money,
 * countdown, loading and header builders combine these. Animator controllers are made separately
 * and attached with animate(), which links their "alpha" channel to a CanvasGroup. The overlay
 * controller, the pulse controllers and the tinted sprites are held in static storage and shared
 * between callers, so a returned one must not be altered for a single use. Overlays and the
 * loading panel come back inactive, and the caller activates them.
 */
#include "game/scenes/MenuKit.h"

#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"

namespace game {

using sw::Vector2;

sw::GameObject& MenuKit::canvas(sw::Scene& scene, const std::string& name, int sortOrder) {
    sw::GameObject& root = scene.createObject(name);
    root.addComponent<sw::RectTransform>();
    auto& c = root.addComponent<sw::Canvas>();
    c.matchWidthOrHeight = 1.0f;
    c.sortOrder = sortOrder;
    return root;
}

sw::GameObject& MenuKit::node(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                              Vector2 pos, Vector2 size, Vector2 anchor) {
    sw::GameObject& g = scene.createObject(name, &parent);
    auto& rt = g.addComponent<sw::RectTransform>();
    // Both anchors share one point, so pos is an offset from that point of the parent and size is
    // absolute. With anchor {0.5, 1} and pos {0, -34} the object sits 34 below the middle of the
    // parent's top edge.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return g;
}

sw::GameObject& MenuKit::fill(sw::Scene& scene, sw::GameObject& parent, const std::string& name) {
    sw::GameObject& g = scene.createObject(name, &parent);
    g.addComponent<sw::RectTransform>().stretchToParent();
    return g;
}

sw::Image& MenuKit::panel(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                          Vector2 pos, Vector2 size, sw::Color colour, int radius, Vector2 anchor) {
    sw::GameObject& g = node(scene, parent, name, pos, size, anchor);
    auto& image = g.addComponent<sw::Image>();
    image.sprite = sw::SpriteFactory::roundedPanel(radius);
    // Sliced drawing stretches the middle and leaves the corners unscaled, so the same rounded
    // sprite serves panels of different sizes.
    image.type = sw::Image::Type::Sliced;
    image.color = colour;
    return image;
}

sw::Text& MenuKit::label(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                         const std::string& text, Vector2 pos, Vector2 size, int fontSize,
                         sw::Color colour, sw::TextAnchor align, Vector2 anchor) {
    sw::GameObject& g = node(scene, parent, name, pos, size, anchor);
    auto& t = g.addComponent<sw::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = colour;
    t.resizeTextForBestFit = true;
    t.resizeTextMaxSize = fontSize;
    // Long text shrinks from fontSize down to 18 to fit its box. The min() keeps the lower bound
    // from passing the upper one: size 30 may range from 18 to 30, while size 16 gives 16 for both
    // and stays fixed.
    t.resizeTextMinSize = std::min(18, fontSize);
    return t;
}

sw::Image& MenuKit::icon(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                         sw::SpritePtr sprite, Vector2 pos, Vector2 size, sw::Color colour,
                         Vector2 anchor) {
    sw::GameObject& g = node(scene, parent, name, pos, size, anchor);
    auto& image = g.addComponent<sw::Image>();
    image.sprite = std::move(sprite);
    image.color = colour;
    image.preserveAspect = true;
    // Icons are laid over buttons, so they let touches through to the button beneath.
    image.raycastTarget = false;
    return image;
}

// Shrinks the object to 0.8 while it is pressed and sets it back on release. Release writes a
// scale of exactly 1 instead of the earlier value, so the object should rest at scale 1. An
// existing EventTrigger is reused, but a second call would add a second pair of handlers.
void MenuKit::pressScale(sw::GameObject& object) {
    auto* trigger = object.getComponent<sw::EventTrigger>();
    if (!trigger)
        trigger = &object.addComponent<sw::EventTrigger>();
    // The handlers hold a Ref and test it, so an event arriving after the object is gone does
    // nothing.
    sw::Ref<sw::GameObject> self(object);
    trigger->add(sw::EventTriggerType::PointerDown, [self](const sw::PointerEventData&) {
        if (sw::GameObject* g = self.get())
            g->transform().setLocalScale({0.8f, 0.8f, 0.8f});
    });
    trigger->add(sw::EventTriggerType::PointerUp, [self](const sw::PointerEventData&) {
        if (sw::GameObject* g = self.get())
            g->transform().setLocalScale({1, 1, 1});
    });
}

// Bakes a tint into a copy of the sprite by multiplying each pixel, channel by channel: a pixel
// (1, 1, 1, 0.5) with colour (1, 0.5, 0, 1) becomes (1, 0.5, 0, 0.5). White areas therefore take
// the colour exactly, and soft edges keep their alpha. The cost falls on the first request for a
// sprite and colour; later ones return the cached sprite, which stays alive as long as the
// program.
sw::SpritePtr MenuKit::coloured(const sw::SpritePtr& white, sw::Color colour) {
    static std::map<std::pair<std::string, uint32_t>, sw::SpritePtr> cache;
    // The texture id separates sprites that share a name: "panel" on texture 7 gives "panel#7".
    auto key =
        std::make_pair(white->name + "#" + std::to_string(white->texture->id()), colour.packed());
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    const sw::Texture2D& src = *white->texture;
    auto tex = std::make_shared<sw::Texture2D>(src.width(), src.height(), white->name + " tinted");
    tex->filter = src.filter;
    tex->wrap = src.wrap;
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            sw::Color p = src.getPixel(x, y);
            tex->setPixel(x, y, {p.r * colour.r, p.g * colour.g, p.b * colour.b, p.a * colour.a});
        }
    tex->markDirty();
    // Copying the source sprite keeps its other settings; just the texture and name are replaced.
    auto s = std::make_shared<sw::Sprite>(*white);
    s->texture = tex;
    s->name = tex->name();
    cache[key] = s;
    return s;
}

sw::SpritePtr MenuKit::roundedButtonSprite(sw::Color colour) {
    return coloured(sw::SpriteFactory::roundedPanel(18), colour);
}

namespace {

struct Look {
    sw::Color fill;
    sw::Color text;
};

Look lookOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return {MenuPalette::yellow, MenuPalette::dark};
        case ButtonStyle::Secondary:
            return {MenuPalette::slateLight, MenuPalette::white};
        case ButtonStyle::Accent:
            return {MenuPalette::orange, MenuPalette::white};
        case ButtonStyle::Good:
            return {MenuPalette::green, MenuPalette::white};
    }
    // Reached only by a value outside the enumerators, which gets the Secondary look. With no
    // default case above, a compiler can still warn when a new style is left out of the switch.
    return {MenuPalette::slateLight, MenuPalette::white};
}

}  // namespace

// The style's fill goes into the image colour, and the button's own state colours are neutral, so
// the same three serve every style. The press feedback scales the button object, and its children
// shrink with it.
sw::Button& MenuKit::button(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                            const std::string& text, Vector2 pos, Vector2 size, ButtonStyle style,
                            std::function<void()> onClick, Vector2 anchor, int fontSize) {
    const Look look = lookOf(style);
    sw::Image& image = panel(scene, parent, name, pos, size, look.fill, 18, anchor);
    sw::GameObject& g = image.gameObject();
    auto& b = g.addComponent<sw::Button>();
    b.normalColor = sw::Color::white();
    b.pressedColor = sw::Color(0.78f, 0.78f, 0.78f, 1.0f);
    b.disabledColor = sw::Color(0.55f, 0.55f, 0.55f, 0.7f);
    // An empty function is not registered, since calling one would throw. Builders below pass
    // nullptr when the listener is to be attached later.
    if (onClick)
        b.onClick.addListener(std::move(onClick));
    pressScale(g);
    // Empty text creates no "Text" child, which suits buttons that carry an icon or their own
    // caption. Code that looks the child up by name must pass some text.
    if (!text.empty())
        label(scene, g, "Text", text, {0, 0}, {size.x - 16, size.y - 8}, fontSize, look.text);
    return b;
}

sw::Button& MenuKit::iconButton(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                                sw::SpritePtr sprite, const std::string& caption, Vector2 pos,
                                std::function<void()> onClick, Vector2 anchor) {
    // The root is larger than the 76-wide disc, so touches just beside the disc count too. Disc,
    // icon and caption are children of the root, so the press feedback shrinks them together.
    sw::GameObject& g = node(scene, parent, name, pos, {96, 112}, anchor);
    auto& disc = g.addComponent<sw::Image>();
    disc.sprite = sw::SpriteFactory::circle();
    disc.color = sw::Color(0, 0, 0, 0);  // the hit area; the visible disc is the child
    auto& b = g.addComponent<sw::Button>();
    if (onClick)
        b.onClick.addListener(std::move(onClick));
    pressScale(g);
    sw::GameObject& face = node(scene, g, "Disc", {0, 14}, {76, 76});
    auto& faceImage = face.addComponent<sw::Image>();
    faceImage.sprite = sw::SpriteFactory::circle();
    faceImage.color = MenuPalette::slate;
    faceImage.raycastTarget = false;
    icon(scene, face, "Icon", std::move(sprite), {0, 0}, {44, 44}, MenuPalette::yellow);
    label(scene, g, "Caption", caption, {0, -40}, {112, 30}, 20, MenuPalette::white);
    return b;
}

// Built on the first call and shared afterwards. Opening grows the window from 0.86 to full size
// in 0.25 s, with alpha already full at 0.2 s; closing runs the same scale backwards and fades
// over the whole 0.25 s. The "in" and "out" bools choose the clip, and until one is set the
// clipless Idle state leaves the window alone.
std::shared_ptr<const sw::AnimatorController> MenuKit::overlayController() {
    static const auto controller = [] {
        auto in = std::make_shared<sw::AnimationClip>("OverlayIn", 0.25f);
        in->localScale("", {{0.0f, {0.86f, 0.86f, 1}}, {0.25f, {1, 1, 1}}});
        in->floatChannel("alpha", {{0.0f, 0.0f}, {0.2f, 1.0f}});
        auto out = std::make_shared<sw::AnimationClip>("OverlayOut", 0.25f);
        out->localScale("", {{0.0f, {1, 1, 1}}, {0.25f, {0.86f, 0.86f, 1}}});
        out->floatChannel("alpha", {{0.0f, 1.0f}, {0.25f, 0.0f}});
        auto c = std::make_shared<sw::AnimatorController>();
        c->addBool("in").addBool("out");
        auto& layer = c->addLayer("Base");
        layer.addState("Idle", nullptr, 0.0f);
        layer.addState("In", in);
        layer.addState("Out", out);
        layer.addTransition("", "In", {{sw::AnimatorConditionMode::If, "in"}});
        layer.addTransition("", "Out", {{sw::AnimatorConditionMode::If, "out"}});
        return std::shared_ptr<const sw::AnimatorController>(c);
    }();
    return controller;
}

// Makes a new controller on each call, because the idle length differs by caller. With idleClip
// set, Idle loops a clip that holds alpha at 1; otherwise Idle is an empty state of the same
// length and writes nothing. Setting "out" fades the page from 1 to 0 in 0.35 s.
std::shared_ptr<const sw::AnimatorController> MenuKit::pageController(float idleSeconds,
                                                                      bool idleClip) {
    auto out = std::make_shared<sw::AnimationClip>("PageOut", 0.35f);
    out->floatChannel("alpha", {{0.0f, 1.0f}, {0.35f, 0.0f}});
    auto c = std::make_shared<sw::AnimatorController>();
    c->addBool("out");
    auto& layer = c->addLayer("Base");
    if (idleClip) {
        auto idle =
            std::make_shared<sw::AnimationClip>("PageIdle", idleSeconds, sw::WrapMode::Loop);
        idle->floatChannel("alpha", {{0.0f, 1.0f}, {idleSeconds, 1.0f}});
        layer.addState("Idle", idle);
    } else {
        layer.addState("Idle", nullptr, idleSeconds);
    }
    layer.addState("Out", out);
    layer.addTransition("", "Out", {{sw::AnimatorConditionMode::If, "out"}});
    return c;
}

std::shared_ptr<const sw::AnimatorController> MenuKit::pulseController(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const sw::AnimatorController>> cache;
    // This is a reference to the map slot, so the assignment below also fills the cache for the
    // next call with the same path.
    auto& controller = cache[path];
    if (!controller) {
        auto pulse = std::make_shared<sw::AnimationClip>("Pulse", 1.0f, sw::WrapMode::Loop);
        // The first and last keys are equal, so the loop restarts without a jump; the peak of 1.12
        // comes at half a second.
        pulse->localScale(path, {{0.0f, {1, 1, 1}}, {0.5f, {1.12f, 1.12f, 1}}, {1.0f, {1, 1, 1}}});
        auto c = std::make_shared<sw::AnimatorController>();
        c->addLayer("Base").addState("Pulse", pulse);
        controller = c;
    }
    return controller;
}

// Reuses a CanvasGroup if there is one but adds an Animator every time, so call it once per
// object. Unscaled time keeps menu animations running while game time is stopped. The bound name
// must match the clips' "alpha" channel; pulse clips have no such channel and leave the group's
// alpha as it is.
void MenuKit::animate(sw::GameObject& object,
                      std::shared_ptr<const sw::AnimatorController> controller) {
    auto* group = object.getComponent<sw::CanvasGroup>();
    if (!group)
        group = &object.addComponent<sw::CanvasGroup>();
    auto& animator = object.addComponent<sw::Animator>(std::move(controller));
    animator.setUpdateMode(sw::AnimatorUpdateMode::UnscaledTime);
    sw::Ref<sw::CanvasGroup> g(group);
    animator.bindFloat("alpha", [g](float a) {
        if (sw::CanvasGroup* cg = g.get())
            cg->alpha = a;
    });
}

// Returns the root, which shows or hides the whole overlay, and the window, which carries the
// animator. With windowFirst the shade is an Image on the root itself, making Window its first
// child; otherwise a Shade object comes first and Window second. Code that finds the window by
// index depends on this choice.
MenuKit::Overlay MenuKit::overlay(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                                  Vector2 size, const std::string& title,
                                  std::function<void()> onClose, bool windowFirst) {
    sw::GameObject& root = fill(scene, parent, name);
    // The shade dims what is behind and takes its touches.
    if (windowFirst)
        root.addComponent<sw::Image>().color = MenuPalette::shade;
    else
        fill(scene, root, "Shade").addComponent<sw::Image>().color = MenuPalette::shade;
    sw::Image& window = panel(scene, root, "Window", {0, 0}, size, MenuPalette::slateSolid, 24);
    // The animator sits on the window alone, so the shade neither scales nor fades with it.
    animate(window.gameObject(), overlayController());
    // A yellow strip along the top edge, the title on it.
    panel(scene, window.gameObject(), "TitleBar", {0, -34}, {size.x - 24, 56}, MenuPalette::yellow,
          16, {0.5f, 1.0f});
    // A 700-wide window gives the title 500, leaving 100 free on each side, which keeps long
    // titles clear of the close button.
    label(scene, window.gameObject(), "Title", title, {0, -34}, {size.x - 200, 50}, 32,
          MenuPalette::dark, sw::TextAnchor::MiddleCenter, {0.5f, 1.0f});
    sw::Button& close = button(scene, window.gameObject(), "Close", "", {-40, -34}, {48, 48},
                               ButtonStyle::Secondary, std::move(onClose), {1.0f, 1.0f});
    icon(scene, close.gameObject(), "Cross", sw::SpriteFactory::close(), {0, 0}, {26, 26});
    root.setActive(false);
    return {&root, &window.gameObject()};
}

MenuKit::MoneyPill MenuKit::moneyPill(sw::Scene& scene, sw::GameObject& parent,
                                      const std::string& name, Vector2 pos, Vector2 anchor) {
    sw::Image& pill = panel(scene, parent, name, pos, {230, 56}, MenuPalette::slate, 26, anchor);
    sw::GameObject& g = pill.gameObject();
    icon(scene, g, "Coin", sw::SpriteFactory::coin(), {-86, 0}, {40, 40});
    sw::Text& text = label(scene, g, "Text", "0", {-6, 0}, {112, 44}, 30, MenuPalette::yellow,
                           sw::TextAnchor::MiddleLeft);
    text.rectTransform().pivot = {0.5f, 0.5f};
    // Created without a listener; the caller attaches one through the returned plus object.
    sw::Button& plus = button(scene, g, "Plus", "+", {88, 0}, {44, 44}, ButtonStyle::Primary,
                              nullptr, {0.5f, 0.5f}, 32);
    animate(plus.gameObject(), pulseController());
    return {&g, &text, &plus.gameObject()};
}

sw::GameObject& MenuKit::countdownCoins(sw::Scene& scene, sw::GameObject& parent,
                                        const std::string& name, Vector2 pos, Vector2 anchor) {
    // Measured from the centre, the 270-wide node reaches from -135 to 135. The button covers -133
    // to 43 and the time panel 49 to 135, leaving a gap of 6. Creating the two in the other order
    // would swap their child indices.
    sw::GameObject& g = node(scene, parent, name, pos, {270, 56}, anchor);
    // Child 0: the countdown text beside the button.
    sw::Image& time = panel(scene, g, "Time", {92, 0}, {86, 44}, MenuPalette::slate, 20);
    label(scene, time.gameObject(), "Text", "就绪", {0, 0}, {78, 40}, 22, MenuPalette::white);
    // Child 1: the button.
    sw::Button& b =
        button(scene, g, "Button", "", {-45, 0}, {176, 56}, ButtonStyle::Accent, nullptr);
    icon(scene, b.gameObject(), "Coin", sw::SpriteFactory::coin(), {-60, 0}, {36, 36});
    // Made separately from the button's own text so that it can sit to the right of the coin.
    label(scene, b.gameObject(), "Caption", "免费钞票", {18, 0}, {112, 44}, 24, MenuPalette::white);
    animate(b.gameObject(), pulseController());
    return g;
}

sw::GameObject& MenuKit::loadingPanel(sw::Scene& scene, sw::GameObject& parent,
                                      sw::Image** fillOut) {
    sw::GameObject& root = fill(scene, parent, "Loading");
    root.addComponent<sw::Image>().color = MenuPalette::slateSolid;
    label(scene, root, "Title", "正在进入工地…", {0, 60}, {700, 70}, 44, MenuPalette::white);
    label(scene, root, "Tip", "提示:倒车时注意观察后方", {0, -90}, {800, 40}, 24,
          MenuPalette::muted);
    sw::Image& track = panel(scene, root, "Bar", {0, -20}, {720, 34}, MenuPalette::slateLight, 16);
    // The fill is 8 smaller than its track in both directions, which leaves a border of 4 all
    // round.
    sw::Image& bar =
        panel(scene, track.gameObject(), "Fill", {0, 0}, {712, 26}, MenuPalette::yellow, 12);
    // A plain bar: a rounded sprite would taper where the fill cuts it.
    bar.sprite = nullptr;
    // Replaces the Sliced type that panel() set, so the fill amount decides how much is drawn: 0.5
    // shows 356 of the 712 units. The caller drives it through fillOut.
    bar.type = sw::Image::Type::Filled;
    bar.fillMethod = sw::Image::FillMethod::Horizontal;
    bar.setFillAmount(0.0f);
    if (fillOut)
        *fillOut = &bar;
    root.setActive(false);
    return root;
}

// The back button spans 25 to 175 from the left edge and the title bar 200 to 540, so they stay 25
// apart.
void MenuKit::header(sw::Scene& scene, sw::GameObject& parent, const std::string& title,
                     std::function<void(sw::GameObject&)> onBack) {
    // Beside the back button, leaving the top right to the money and free coins.
    sw::Image& bar =
        panel(scene, parent, "Header", {370, -46}, {340, 72}, MenuPalette::slate, 30, {0.0f, 1.0f});
    label(scene, bar.gameObject(), "Title", title, {0, 0}, {300, 60}, 40, MenuPalette::yellow);
    sw::Button& back = button(scene, parent, "Back", "返回", {100, -46}, {150, 64},
                              ButtonStyle::Secondary, nullptr, {0.0f, 1.0f});
    // The listener is added after creation because it hands the button's own object to onBack.
    // That callback is invoked without a check, so it must not be empty.
    sw::Ref<sw::GameObject> self(back.gameObject());
    back.onClick.addListener([self, onBack = std::move(onBack)] {
        if (sw::GameObject* g = self.get())
            onBack(*g);
    });
    icon(scene, back.gameObject(), "Arrow", sw::SpriteFactory::arrow(sw::ArrowDirection::Left),
         {-48, 0}, {24, 24});
    // Shifts the caption right to make room for the arrow. The "Text" child exists because
    // button() was given non-empty text.
    back.gameObject().child("Text")->getComponent<sw::RectTransform>()->anchoredPosition = {14, 0};
}

}  // namespace game
