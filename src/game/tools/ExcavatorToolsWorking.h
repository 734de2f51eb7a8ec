#pragma once
// Turns the excavator's two tool joysticks into joint angles every frame: "Vertical1" raises
// and lowers the boom, "Horizontal1" slews the upper body, "Vertical" swings the stick and
// "Horizontal" curls or tips the bucket. Joint angles are the joints' local angles about their
// own z in degrees, [0, 360) as the engine reports them; the boom, stick and bucket are held
// to fixed ranges, the base turns without limit. Publishes whether the bucket is tilted up
// (able to hold a load), which the digging tasks read.
//
// Only the active vehicle (tagged "Vehicle") listens. The axes are read as the on-screen
// joysticks publish them (Input::getVirtualAxis): the desktop's keyboard steering axis shares
// the name "Horizontal" with the bucket joystick and must not tip the bucket.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class ExcavatorToolsWorking : public sw::Component {
public:
    // Joint ranges in degrees.
    static constexpr float kBoomMax = 55.0f;
    static constexpr float kStickMax = 118.0f;
    static constexpr float kBucketMax = 125.0f;
    // The bucket holds its load at angles 0..80.
    static constexpr float kShovelUpMax = 80.0f;
    // A stick deflection counts from this magnitude on.
    static constexpr float kBand = 0.5f;

    sw::Ref<sw::GameObject> bigArm;      // boom joint
    sw::Ref<sw::GameObject> smallArm;    // stick joint
    sw::Ref<sw::GameObject> scoopTool;   // bucket joint
    sw::Ref<sw::GameObject> baseRotate;  // slewing base
    // Degrees per second at full deflection.
    float bigArmSpeed = 25.0f;
    float smallArmSpeed = 25.0f;
    float baseArmSpeed = 25.0f;
    float scoopToolSpeed = 25.0f;
    // Phone rule: with no finger on the screen the joints hold, whatever an axis still says.
    // On by default in phone builds; tests switch it on to check the rule.
    bool touchScreenOnly = kPhoneBuild;

    // The active excavator's bucket is tilted up (0..80 degrees).
    static inline bool isShovelUp = false;

    void update() override;

    // The deflection that moves a joint: a in the bands [0.5, 1] and [-1, -0.5], else 0.
    static float banded(float a);
    // A joint's angle as the engine reports it (local z, [0, 360)).
    static float jointAngle(const sw::GameObject& joint);

private:
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    static constexpr bool kPhoneBuild = true;
#else
    static constexpr bool kPhoneBuild = false;
#endif
    static void moveClamped(sw::GameObject* joint, float speed, float dt, float a, float max);
};

}  // namespace game
