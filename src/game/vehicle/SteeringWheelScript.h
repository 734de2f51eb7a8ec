#pragma once
// The on-screen steering wheel. A finger turns it by moving around its centre; released, it
// returns to centre at wheelReleasedSpeed. The angle is class-wide so the vehicle's input step
// reads it without a reference to the wheel (the scene has one wheel).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace sw {
class Graphic;
class RectTransform;
struct PointerEventData;
}  // namespace sw

namespace game {

class SteeringWheelScript : public sw::Component {
public:
    sw::Ref<sw::Graphic> UI_Element;     // the wheel image that takes touches and turns
    sw::RectTransform* rectT = nullptr;  // the image's rectangle (set at start)
    sw::Vector2 centerPoint;             // screen position of the wheel's centre (pixels)
    float wheelReleasedSpeed = 200.0f;   // degrees per second back to centre when released
    bool wheelBeingHeld = false;         // a finger is on the wheel

    static inline float maximumSteeringAngle = 200.0f;  // lock either way (degrees)
    static inline float wheelAngle = 0.0f;              // degrees, positive to the right
    static inline float wheelPrevAngle = 0.0f;          // pointer angle of the previous event

    // A finger closer than this to the centre does not turn the wheel (pixels).
    static constexpr float kDeadZone = 20.0f;

    void start() override;
    void update() override;

    // Sets centerPoint to the middle of the image's screen rectangle.
    void UpdateRect();

    void PressEvent(const sw::PointerEventData& e);
    void DragEvent(const sw::PointerEventData& e);
    void ReleaseEvent(const sw::PointerEventData& e);

    // The wheel angle as steering input, -1 .. 1.
    static float GetClampedValue() { return wheelAngle / maximumSteeringAngle; }
    static float GetAngle() { return wheelAngle; }

    // Unsigned angle in degrees (0 .. 180) between the screen's up direction and p - centre.
    static float pointerAngle(sw::Vector2 p, sw::Vector2 centre);
    // One frame of return to centre for a released wheel.
    static float returnToCentre(float angle, float speed, float dt);
};

}  // namespace game
