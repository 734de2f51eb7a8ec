/*
 * Turns one finger's position, or a value set by code, into a deflection of at most length 1,
 * moves the knob to match and publishes both axes. pointerId_ records which finger owns the stick,
 * with -1 for none. While a finger owns it, other fingers and setHeldValue are ignored until that
 * finger lifts or the component is disabled.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"

namespace sw {

namespace {
constexpr float kKnobFraction = 0.45f;  // knob diameter relative to the base
}

void Joystick::awake() {
    RectTransform::of(gameObject());
    Transform& t = transform();
    if (!t.find("Base")) {
        GameObject& base = gameObject().scene().createObject("Base", &gameObject());
        RectTransform::of(base).stretchToParent();
        Image& img = base.addComponent<Image>();
        img.sprite = SpriteFactory::joystickBase();
        img.color = Color(1, 1, 1, 0.55f);
    }
    if (!t.find("Knob")) {
        GameObject& knob = gameObject().scene().createObject("Knob", &gameObject());
        RectTransform& rt = RectTransform::of(knob);
        // Anchors from 0.275 to 0.725 with no sizeDelta size the knob with the base and centre it,
        // so its anchoredPosition is directly the offset from the centre.
        rt.anchorMin = {0.5f - kKnobFraction / 2, 0.5f - kKnobFraction / 2};
        rt.anchorMax = {0.5f + kKnobFraction / 2, 0.5f + kKnobFraction / 2};
        rt.sizeDelta = {0, 0};
        Image& img = knob.addComponent<Image>();
        img.sprite = SpriteFactory::circle();
        img.color = Color::hex(0xF2B705, 0.95f);
        img.raycastTarget = false;  // the base takes the touches
    }
}

Image* Joystick::knob() const {
    Transform* k = transform().find("Knob");
    return k ? k->gameObject().getComponent<Image>() : nullptr;
}

float Joystick::range() const {
    if (movementRange > 0.0f)
        return movementRange;
    Rect r = getComponent<RectTransform>()->rect();
    // A 200 by 160 rect gives 80. The minimum of 1 keeps follow from dividing by zero on an empty
    // rect.
    return std::max(1.0f, std::min(r.width, r.height) * 0.5f);
}

void Joystick::onEnable() {
    value_ = {};
    pointerId_ = -1;
    publish();
}

void Joystick::onDisable() {
    // release publishes the axes again, so clearing them has to come second.
    release();
    Input::clearVirtualAxes(this);
}

void Joystick::onDestroy() {
    Input::clearVirtualAxes(this);
}

void Joystick::onPointerDown(const PointerEventData& e) {
    if (pointerId_ >= 0)
        return;  // a second finger does not take over
    pointerId_ = e.pointerId;
    follow(e.position);
}

void Joystick::onDrag(const PointerEventData& e) {
    if (e.pointerId == pointerId_)
        follow(e.position);
}

void Joystick::onPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointerId_)
        release();
}

void Joystick::follow(Vector2 screen) {
    RectTransform& rt = *getComponent<RectTransform>();
    Vector2 local;
    // When the point cannot be converted, the last value and knob position stay as they were.
    if (!rt.screenPointToLocalPoint(screen, local))
        return;
    Vector2 offset = local - rt.rect().center();
    float r = range();
    Vector2 v = offset / r;
    float m = v.magnitude();
    // Beyond the rim only the direction counts, so diagonals are no stronger than straight pushes.
    if (m > 1.0f)
        v = v / m;
    // The dead zone affects the value but not the knob: with range 80, an offset of 4 is 0.05,
    // below 0.08, so the axes read 0 while the knob still moves 4 units.
    value_ = m < deadZone ? Vector2{} : v;
    if (Image* k = knob())
        k->rectTransform().anchoredPosition = v * r;
    publish();
}

void Joystick::setHeldValue(Vector2 v) {
    if (pointerId_ >= 0)
        return;
    float m = v.magnitude();
    if (m > 1.0f)
        v = v / m;
    // No dead zone applies here, so small values from code pass through.
    value_ = v;
    if (Image* k = knob())
        k->rectTransform().anchoredPosition = v * range();
    publish();
}

void Joystick::release() {
    pointerId_ = -1;
    value_ = {};
    if (Image* k = knob())
        k->rectTransform().anchoredPosition = {};
    publish();
}

void Joystick::publish() {
    bool visible = isActiveAndEnabled();
    Input::setVirtualAxis(this, horizontalAxisName, visible ? value_.x : 0.0f);
    Input::setVirtualAxis(this, verticalAxisName, visible ? value_.y : 0.0f);
}

}  // namespace sw
