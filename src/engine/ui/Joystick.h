#pragma once
// An on-screen joystick: a round base with a knob that follows the finger within the base's
// radius. It publishes two named axes through Input::setVirtualAxis (read with
// Input::getAxis), each -1..1 (right and up positive), and 0 when released, disabled or hidden.
// Pairs the game uses: ("Horizontal1", "Vertical1"), ("Horizontal", "Vertical"),
// ("Horizontal2", "Vertical2").
//
// On awake it builds its two images as children "Base" and "Knob" unless they exist.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/PointerHandlers.h"

namespace sw {

class Image;

class Joystick : public Component,
                 public PointerDownHandler,
                 public DragHandler,
                 public PointerUpHandler {
public:
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    // Knob travel in canvas units for full deflection; 0: half the rect's smaller side.
    float movementRange = 0.0f;
    // Deflections below this fraction read 0 (a resting thumb does not drift).
    float deadZone = 0.08f;

    Joystick() = default;
    Joystick(std::string horizontal, std::string vertical)
        : horizontalAxisName(std::move(horizontal)), verticalAxisName(std::move(vertical)) {}

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

    // Deflects the knob as a finger would, for keys or a gamepad that work the same joystick:
    // the value is limited to the unit circle and (0, 0) recentres it. A finger holding the
    // joystick has the say; the call is then ignored.
    void setHeldValue(Vector2 value);

    Vector2 value() const { return value_; }
    bool isHeld() const { return pointerId_ >= 0; }
    Image* knob() const;

private:
    void follow(Vector2 screen);
    void publish();
    void release();
    float range() const;

    Vector2 value_;
    int pointerId_ = -1;
};

}  // namespace sw
