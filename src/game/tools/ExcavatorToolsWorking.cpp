#include "game/tools/ExcavatorToolsWorking.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace game {

float ExcavatorToolsWorking::banded(float a) {
    a = sw::Mathf::Clamp(a, -1.0f, 1.0f);
    return std::fabs(a) >= kBand ? a : 0.0f;
}

float ExcavatorToolsWorking::jointAngle(const sw::GameObject& joint) {
    return joint.transform().localEulerAngles().z;
}

void ExcavatorToolsWorking::moveClamped(sw::GameObject* joint, float speed, float dt, float a,
                                        float max) {
    if (!joint)
        return;
    // Clamped on the reported [0, 360) angle, so a joint found at 350 (-10) snaps to the
    // nearer bound as computed there: the upper one. A joint that stays where it is is not
    // written, so its colliders are not moved for nothing.
    const sw::Transform& t = joint->transform();
    float now = jointAngle(*joint);
    float angle = sw::Mathf::Clamp(now + speed * dt * a, 0.0f, max);
    sw::Vector3 e = t.localEulerAngles();
    if (angle != now || e.x != 0.0f || e.y != 0.0f)
        joint->transform().setLocalEulerAngles({0.0f, 0.0f, angle});
}

void ExcavatorToolsWorking::update() {
    if (!gameObject().compareTag("Vehicle"))
        return;  // not the active vehicle: isShovelUp keeps its value
    if (!touchScreenOnly || sw::Input::touchCount() > 0) {
        using sw::Input;
        const float dt = sw::Time::deltaTime();
        moveClamped(bigArm.get(), bigArmSpeed, dt, banded(Input::getVirtualAxis("Vertical1")),
                    kBoomMax);
        if (sw::GameObject* base = baseRotate.get()) {
            float a = banded(Input::getVirtualAxis("Horizontal1"));
            if (a != 0.0f)
                base->transform().rotate(sw::Vector3{0, 0, 1}, baseArmSpeed * dt * a);
        }
        moveClamped(smallArm.get(), smallArmSpeed, dt, banded(Input::getVirtualAxis("Vertical")),
                    kStickMax);
        moveClamped(scoopTool.get(), scoopToolSpeed, dt,
                    banded(Input::getVirtualAxis("Horizontal")), kBucketMax);
    }
    if (sw::GameObject* bucket = scoopTool.get()) {
        float angle = jointAngle(*bucket);
        isShovelUp = angle <= kShovelUpMax && angle >= 0.0f;
    }
}

}  // namespace game
