#include "game/tools/ExcavatorToolPanel.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/tools/ToolJoystickKeys.h"

namespace game {

namespace {

using sw::Vector2;

constexpr float kDiameter = 250.0f;
// Knob travel for full deflection; the arrows sit this far from the centre.
constexpr float kTravel = 88.0f;
constexpr float kArrow = 54.0f;
constexpr float kKnob = 0.4f;  // knob diameter relative to the base

sw::RectTransform& rect(sw::GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rt = sw::RectTransform::of(o);
    rt.setAnchors(anchor, anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

// A press on an arrow reaches the joystick (its parent) at the arrow's centre: full deflection
// that way.
void arrow(sw::Scene& scene, sw::GameObject& stick, const char* name, sw::ArrowDirection dir,
           Vector2 at) {
    sw::GameObject& o = scene.createObject(name, &stick);
    rect(o, {0.5f, 0.5f}, at, {kArrow, kArrow});
    auto& img = o.addComponent<sw::Image>();
    img.sprite = sw::SpriteFactory::arrow(dir);
    img.color = sw::Color(1, 1, 1, 0.8f);
    img.preserveAspect = true;
}

sw::Joystick& joystick(sw::Scene& scene, sw::GameObject& container, const char* name,
                       Vector2 anchor, Vector2 position, const char* horizontal,
                       const char* vertical, const std::string& label) {
    sw::GameObject& o = scene.createObject(name, &container);
    rect(o, anchor, position, {kDiameter, kDiameter});
    // A dark disc behind the joystick's own ring, so it reads against bright ground.
    sw::GameObject& back = scene.createObject("Backdrop", &o);
    sw::RectTransform::of(back).stretchToParent();
    auto& disc = back.addComponent<sw::Image>();
    disc.sprite = sw::SpriteFactory::circle();
    disc.color = sw::Color::hex(0x1E2A36, 0.55f);
    // The joystick's base and knob made here (it makes its own only when missing), so the
    // arrows lie between them: over the base, under the knob.
    sw::GameObject& base = scene.createObject("Base", &o);
    sw::RectTransform::of(base).stretchToParent();
    auto& ring = base.addComponent<sw::Image>();
    ring.sprite = sw::SpriteFactory::joystickBase();
    ring.color = sw::Color(1, 1, 1, 0.55f);
    arrow(scene, o, "Up", sw::ArrowDirection::Up, {0, kTravel});
    arrow(scene, o, "Down", sw::ArrowDirection::Down, {0, -kTravel});
    arrow(scene, o, "Left", sw::ArrowDirection::Left, {-kTravel, 0});
    arrow(scene, o, "Right", sw::ArrowDirection::Right, {kTravel, 0});
    sw::GameObject& knob = scene.createObject("Knob", &o);
    auto& krt = sw::RectTransform::of(knob);
    krt.anchorMin = {0.5f - kKnob / 2, 0.5f - kKnob / 2};
    krt.anchorMax = {0.5f + kKnob / 2, 0.5f + kKnob / 2};
    krt.sizeDelta = {0, 0};
    auto& kimg = knob.addComponent<sw::Image>();
    kimg.sprite = sw::SpriteFactory::circle();
    kimg.color = sw::Color::hex(0xF2B705, 0.95f);
    kimg.raycastTarget = false;  // the base and the arrows take the touches
    auto& j = o.addComponent<sw::Joystick>(horizontal, vertical);
    j.movementRange = kTravel;

    sw::GameObject& l = scene.createObject("Label", &o);
    rect(l, {0.5f, 1.0f}, {0, 26}, {360, 40});
    auto& t = l.addComponent<sw::Text>();
    t.fontSize = 22;
    t.alignment = sw::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    t.setTint(sw::Color::white());
    t.setText(label);
    return j;
}

std::string keyLine(const ExcavatorToolPanel::Keys& k) {
    return std::string(k.up) + "/" + k.down + "  " + k.left + "/" + k.right;
}

}  // namespace

const char* ExcavatorToolPanel::helpText() {
    return "挖掘机左摇杆：上下大臂，左右回转（按键 I K / J L）\n"
           "右摇杆：上下小臂，左右铲斗（按键 Y H / U O）\n"
           "铲斗插进沙土收起装满，转到自卸车上方翻斗倒出。";
}

void ExcavatorToolPanel::build(sw::GameObject& container) {
    sw::Scene& scene = container.scene();
    sw::RectTransform::of(container);
    sw::Joystick& left =
        joystick(scene, container, "LeftJoystick", {0, 0}, {190, 170}, "Horizontal1", "Vertical1",
                 "大臂 ↕  回转 ↔   " + keyLine(kLeftKeys));
    sw::Joystick& right =
        joystick(scene, container, "RightJoystick", {1, 0}, {-190, 170}, "Horizontal", "Vertical",
                 "小臂 ↕  铲斗 ↔   " + keyLine(kRightKeys));

    sw::GameObject& keys = scene.createObject("Keys", &container);
    auto& k = keys.addComponent<ToolJoystickKeys>();
    k.bindings.push_back({&left, kLeftKeys.up, kLeftKeys.down, kLeftKeys.left, kLeftKeys.right});
    k.bindings.push_back(
        {&right, kRightKeys.up, kRightKeys.down, kRightKeys.left, kRightKeys.right});
}

}  // namespace game
