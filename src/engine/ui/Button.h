#pragma once
// A clickable element: onClick runs when a pointer that went down on the button is released
// over it. While held it shows the pressed tint on its target graphic; when not interactable
// it shows the disabled tint and ignores pointers.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace sw {

class Graphic;

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    UiEvent<> onClick;
    Ref<Graphic> targetGraphic;  // null: the Graphic on the button's object
    Color normalColor = Color::white();
    Color pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Interactable and not inside a non-interactable CanvasGroup.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    void awake() override;
    void onDisable() override;
    void lateUpdate() override;

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;

private:
    Graphic* graphic() const;
    void applyLook();

    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace sw
