#pragma once
// The dump truck's tipping bed in work mode. One joystick axis ("Vertical1", no dead zone)
// raises and lowers the bed (0..55 degrees) and its hydraulic bar (0..90 degrees), each at its
// own speed. Lifting a loaded bed past 20 degrees pours the load once per lift: a sand load
// flattens over 71 timed steps and then counts one truck task, a stones load counts at once.
// A pour that finishes the mission completes the level 4 s later; one made before the mission
// allows it fails the level. Everything runs on scaled game time, so pausing freezes it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace game {

class DumperToolWorking : public sw::Component {
public:
    static constexpr float kBedMax = 55.0f;      // degrees, the bed fully up
    static constexpr float kBarMax = 90.0f;      // degrees, the bar standing
    static constexpr float kPourAngle = 20.0f;   // the load pours past this
    static constexpr float kStonesFail = 30.0f;  // an early stones pour this high fails

    sw::Ref<sw::GameObject> dumperBack;       // the bed; its angle is its local x rotation
    sw::Ref<sw::GameObject> dumperBackBar;    // the hydraulic bar; same kind of angle
    float dumperBackSpeed = 25.0f;            // degrees per second at full deflection
    float dumperBackBarSpeed = 70.0f;         // degrees per second at full deflection
    bool ActivateParticles = false;           // up past 20 degrees with the pour effect on
    float fillingSpeedCounter = 0.0f;         // scale change per emptying step (-0.01)
    float counter = 1.0f;                     // remaining sand fraction of the emptying
    sw::Ref<sw::GameObject> dumperSand;       // the sand heap in the bed
    sw::Ref<sw::GameObject> dumperParticles;  // the pouring effect
    sw::Ref<sw::GameObject> DumperStones;     // the stones load in the bed

    void awake() override;
    void update() override;

    // One step of the timed emptying; the first runs with value 0, later ones with 0.3.
    sw::Routine SandFilling(float value);
    // Raised by a delayed call after the last pour.
    void LevelComplete();

    // Current angles in degrees, 0 at rest (read from the objects' local rotations).
    float bedAngle() const;
    float barAngle() const;
    // An early stones pour that has not yet gone up to 30 degrees in this lift.
    bool stonesPourPending() const { return stonesEarlyPour_; }

private:
    // Turns `object` about its local x by speed * dt * axis within [0, max]; returns the angle.
    static float drive(sw::GameObject* object, float speed, float axis, float max);

    bool stonesEarlyPour_ = false;  // a stones pour of this lift left the mission unfinished
};

}  // namespace game
