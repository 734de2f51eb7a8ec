/*
 * Turns the button's own flags and the state of enclosing groups into the tint of one graphic.
 * Handlers and setters change a flag and then call applyLook, which works the colour out afresh.
 * lateUpdate repeats this, so changes made elsewhere show too.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace sw {

void Button::awake() {
    applyLook();
}

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.live())
        return g;
    return getComponent<Graphic>();
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    // Drops the hold, so enabling the button again before the release does not show it pressed.
    if (!on)
        pressed_ = false;
    applyLook();
}

bool Button::isInteractable() const {
    if (!interactable_)
        return false;
    // Starts at the button's own object, so a group there counts too; one non-interactable group
    // on the way up is enough.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject().getComponent<CanvasGroup>(); g && !g->interactable)
            return false;
    return true;
}

void Button::applyLook() {
    Graphic* g = graphic();
    bool usable = isInteractable();
    if (g)
        g->setTint(!usable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::lateUpdate() {
    // A CanvasGroup may have changed interactability since the last frame.
    applyLook();
}

void Button::onDisable() {
    pressed_ = false;
    applyLook();
}

void Button::onPointerDown(const PointerEventData&) {
    if (!isInteractable())
        return;
    pressed_ = true;
    applyLook();
}

void Button::onPointerUp(const PointerEventData&) {
    pressed_ = false;
    applyLook();
}

void Button::onPointerClick(const PointerEventData&) {
    if (!isInteractable() || !isActiveAndEnabled())
        return;
    onClick.invoke();
}

}  // namespace sw
