/*
 * Turns pointer movement around a wheel image into a clamped steering angle. start hooks the
 * press, drag and release events of the image; a press records the starting pointer angle, drags
 * add the change since the previous event, and release lets update wind the angle back to zero.
 * update also rotates the image to match, whether held or not.
 */
#include "game/vehicle/SteeringWheelScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

float SteeringWheelScript::pointerAngle(sw::Vector2 p, sw::Vector2 centre) {
    sw::Vector2 d = p - centre;
    float m = d.magnitude();
    if (m < 1e-5f)
        return 0.0f;  // no direction on the centre itself
    // Rounding can push the ratio slightly past 1, where acos would return NaN, hence the clamp.
    return std::acos(sw::Mathf::Clamp(d.y / m, -1.0f, 1.0f)) * sw::Mathf::Rad2Deg;
}

// Moves the angle towards zero without crossing it. At 200 degrees per second and 0.02 s the step
// is 4 degrees, so 10 becomes 6 and 3 becomes 0.
float SteeringWheelScript::returnToCentre(float angle, float speed, float dt) {
    if (sw::Mathf::Approximately(angle, 0.0f))
        return angle;
    float s = speed * dt;
    if (std::fabs(s) > std::fabs(angle))
        return 0.0f;
    return angle > 0.0f ? angle - s : angle + s;
}

void SteeringWheelScript::start() {
    sw::Graphic* image = UI_Element.get();
    if (!image) {
        sw::Log::warning("SteeringWheelScript: no wheel image; the wheel stays idle");
        return;
    }
    rectT = image->gameObject().getComponent<sw::RectTransform>();
    auto* trigger = image->gameObject().getComponent<sw::EventTrigger>();
    if (!trigger)
        trigger = &image->gameObject().addComponent<sw::EventTrigger>();
    trigger->addEntry(sw::EventTriggerType::PointerDown)
        .callback.addListener(*this, [this](const sw::PointerEventData& e) { PressEvent(e); });
    trigger->addEntry(sw::EventTriggerType::Drag)
        .callback.addListener(*this, [this](const sw::PointerEventData& e) { DragEvent(e); });
    trigger->addEntry(sw::EventTriggerType::PointerUp)
        .callback.addListener(*this, [this](const sw::PointerEventData& e) { ReleaseEvent(e); });
    // Needs rectT, which is assigned above; without it the centre would stay unmeasured.
    UpdateRect();
}

void SteeringWheelScript::UpdateRect() {
    if (!rectT)
        return;
    sw::Vector3 corners[4];
    rectT->getWorldCorners(corners);
    centerPoint = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

void SteeringWheelScript::PressEvent(const sw::PointerEventData& e) {
    // The layout may have changed since start (a resized window): measure again.
    UpdateRect();
    wheelBeingHeld = true;
    // Taking the touch point as the baseline means that grabbing the wheel does not turn it;
    // wheelAngle carries on from its current value, even partway through a return.
    wheelPrevAngle = pointerAngle(e.position, centerPoint);
}

void SteeringWheelScript::DragEvent(const sw::PointerEventData& e) {
    float a = pointerAngle(e.position, centerPoint);
    // The pointer angle is unsigned, so the side decides the sign. Going clockwise from 9 to 12
    // o'clock it falls from 90 to 0, and subtracting that change still adds 90 degrees.
    if (sw::Vector2::Distance(e.position, centerPoint) > kDeadZone) {
        // On the right half moving away from 12 o'clock turns right, on the left half left.
        if (e.position.x > centerPoint.x)
            wheelAngle += a - wheelPrevAngle;
        else
            wheelAngle -= a - wheelPrevAngle;
    }
    // Movement past the lock is discarded: 190 plus 30 stops at 200, and moving 30 back gives 170
    // at once.
    wheelAngle = sw::Mathf::Clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Also near the centre, so that a finger passing it does not make the wheel jump.
    wheelPrevAngle = a;
}

void SteeringWheelScript::ReleaseEvent(const sw::PointerEventData& e) {
    // Applies the last stretch of movement up to the release point before the return to centre
    // begins.
    DragEvent(e);
    wheelBeingHeld = false;
}

void SteeringWheelScript::update() {
    if (!wheelBeingHeld)
        wheelAngle = returnToCentre(wheelAngle, wheelReleasedSpeed, sw::Time::deltaTime());
    if (rectT)
        rectT->transform().setLocalEulerAngles({0.0f, 0.0f, -wheelAngle});
}

}  // namespace game
