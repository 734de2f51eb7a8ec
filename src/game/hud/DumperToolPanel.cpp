/*
 * Builds two hold buttons and a tilt gauge, then each frame turns the buttons' state into a
 * virtual axis and the vehicle's bed angle into the gauge. Keys do not write the axis themselves:
 * follow() turns a key change into a press or release of the on-screen button, and axisValue()
 * reads only the buttons. The two key-held flags record which presses the keys made, so
 * onDisable() can release just those before it clears the axis.
 */
#include "game/hud/DumperToolPanel.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/tools/DumperToolWorking.h"
#include "game/vehicle/DrivingControlsPanel.h"

namespace game {

namespace {

using sw::Vector2;

constexpr sw::Color kSlate = sw::Color::hex(0x1E2A36, 0.85f);
constexpr sw::Color kHeld = sw::Color::hex(0xF2B705, 0.95f);
// Pointer ids of the keys: apart from real fingers and the driving keys' ids.
constexpr int kRaiseKeyPointer = -2000, kLowerKeyPointer = -2001;

// Both anchors sit at one point, so sizeDelta is the whole size and position is an offset from
// that point: anchor {1, 0} with x -225 means 225 units left of the container's right edge.
sw::RectTransform& place(sw::GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rt = o.addComponent<sw::RectTransform>();
    rt.setAnchors(anchor, anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

sw::Image& image(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                 sw::SpritePtr sprite, Vector2 position, Vector2 size, sw::Color colour,
                 Vector2 anchor = {0.5f, 0.5f}) {
    sw::GameObject& o = scene.createObject(name, &parent);
    place(o, anchor, position, size);
    auto& img = o.addComponent<sw::Image>();
    img.sprite = std::move(sprite);
    img.color = colour;
    // A picture laid over a button must not take the pointer, or the press would end on it and not
    // on the button's disc.
    img.raycastTarget = false;
    return img;
}

// A round hold button with an arrow, lit while held.
sw::GameObject& holdButton(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                           Vector2 position, sw::ArrowDirection arrow) {
    sw::GameObject& o = scene.createObject(name, &parent);
    place(o, {1, 0}, position, {150, 150});
    auto& disc = o.addComponent<sw::Image>();
    disc.sprite = sw::SpriteFactory::circle();
    auto& button = o.addComponent<sw::Button>();
    button.normalColor = kSlate;
    button.pressedColor = kHeld;
    auto& ring = image(scene, o, "Ring", sw::SpriteFactory::ring(0.06f), {}, {150, 150},
                       sw::Color(1, 1, 1, 0.55f));
    ring.rectTransform().stretchToParent();
    image(scene, o, "Icon", sw::SpriteFactory::arrow(arrow), {0, 0}, {76, 76}, sw::Color::white());
    return o;
}

}  // namespace

DumperToolPanel& DumperToolPanel::build(sw::GameObject& container) {
    sw::Scene& scene = container.scene();
    auto& panel = container.addComponent<DumperToolPanel>();
    // Right hand, where the pedals are while driving; clear of the switch button on the edge.
    panel.raise = &holdButton(scene, container, "Raise", {-225, 300}, sw::ArrowDirection::Up);
    panel.lower = &holdButton(scene, container, "Lower", {-225, 115}, sw::ArrowDirection::Down);

    // The tilt gauge: a column beside the buttons.
    const Vector2 gaugeSize{54, 300};
    sw::GameObject& gauge = scene.createObject("BedGauge", &container);
    place(gauge, {1, 0}, {-385, 208}, gaugeSize);
    auto& back = gauge.addComponent<sw::Image>();
    back.sprite = sw::SpriteFactory::roundedPanel(12);
    back.type = sw::Image::Type::Sliced;
    back.color = kSlate;
    back.raycastTarget = false;
    sw::Image& fill = image(scene, gauge, "Fill", sw::SpriteFactory::white(), {},
                            gaugeSize - Vector2{16, 16}, kHeld);
    // The fill has to grow from the bottom edge, as the pour mark's height below is measured from
    // there.
    fill.type = sw::Image::Type::Filled;
    fill.fillMethod = sw::Image::FillMethod::Vertical;
    fill.fillOrigin = 0;
    fill.setFillAmount(0.0f);
    panel.gaugeFill = &fill;
    // The pour mark at 20 of 55 degrees.
    const float inner = gaugeSize.y - 16;
    // Heights count from the gauge's centre, so 0 degrees lies at -inner / 2. With inner = 300 -
    // 16 = 284 the mark comes to -142 + 284 * 20 / 55, about -38.7, level with the top of the fill
    // at the pour angle.
    const float markY =
        -inner / 2 + inner * DumperToolWorking::kPourAngle / DumperToolWorking::kBedMax;
    image(scene, gauge, "Mark", sw::SpriteFactory::white(), {0, markY}, {gaugeSize.x + 14, 4},
          sw::Color::hex(0xF26B1D));
    sw::GameObject& label = scene.createObject("Angle", &gauge);
    place(label, {0.5f, 1.0f}, {0, 26}, {120, 40});
    auto& text = label.addComponent<sw::Text>();
    text.fontSize = 28;
    text.alignment = sw::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    text.setText("0°");
    panel.gaugeText = &text;
    return panel;
}

void DumperToolPanel::onDisable() {
    // Hidden (driving again, or the level ended): let go of everything held.
    if (raiseKeyHeld_)
        if (sw::GameObject* b = raise.get())
            DrivingControlsPanel::releaseElement(*b, kRaiseKeyPointer);
    if (lowerKeyHeld_)
        if (sw::GameObject* b = lower.get())
            DrivingControlsPanel::releaseElement(*b, kLowerKeyPointer);
    // With the flags cleared, a key still down when the panel is shown again counts as a new press
    // in follow().
    raiseKeyHeld_ = lowerKeyHeld_ = false;
    sw::Input::clearVirtualAxes(this);
}

// Acts on changes only: `held` is the key's state after the last call, so a key kept down presses
// the button once and lets go once. Press and release must carry the same pointer id. Without a
// button `held` stays as it is.
void DumperToolPanel::follow(sw::GameObject* button, const char* key, bool& held, int pointer) {
    if (!button)
        return;
    bool want = sw::Input::getKey(key);
    if (want == held)
        return;
    if (want)
        DrivingControlsPanel::pressElement(*button, pointer);
    else
        DrivingControlsPanel::releaseElement(*button, pointer);
    held = want;
}

float DumperToolPanel::axisValue() const {
    auto pressed = [](const sw::Ref<sw::GameObject>& o) {
        const sw::GameObject* g = o.get();
        const sw::Button* b = g ? g->getComponent<sw::Button>() : nullptr;
        return b && b->isPressed();
    };
    return (pressed(raise) ? 1.0f : 0.0f) - (pressed(lower) ? 1.0f : 0.0f);
}

void DumperToolPanel::update() {
    // The keys go first, so that a change in this frame has been passed to the buttons before
    // axisValue() reads them.
    follow(raise.get(), raiseKey, raiseKeyHeld_, kRaiseKeyPointer);
    follow(lower.get(), lowerKey, lowerKeyHeld_, kLowerKeyPointer);
    sw::Input::setVirtualAxis(this, kAxis, axisValue());

    // The gauge shows the active truck's bed.
    const DumperToolWorking* bed = nullptr;
    if (sw::GameObject* v = gameObject().scene().findWithTag("Vehicle"))
        bed = v->getComponent<DumperToolWorking>();
    // With no tagged vehicle, or one without a bed component, the gauge reads 0. A bed at 19.6
    // degrees fills 19.6 / 55, about 0.36 of the column, and shows as 20°.
    const float angle = bed ? bed->bedAngle() : 0.0f;
    if (sw::Image* f = gaugeFill.get())
        f->setFillAmount(angle / DumperToolWorking::kBedMax);
    if (sw::Text* t = gaugeText.get())
        t->setText(std::to_string(static_cast<int>(std::lround(angle))) + "°");
}

}  // namespace game
