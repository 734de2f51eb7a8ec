#pragma once
// Drives a tracked excavator model without physics: it moves by pivoting the whole machine
// about the ground point under one tread or the other, scrolls the tread textures and spins
// the track wheels to match, and plays the arm animations. Driving forward is two opposite
// pivots in one frame, one about each tread, which carries the machine forward without a
// separate translation. F opens and closes the cab door; Tab switches the tread driving off
// and on.
//
// Animator parameters it uses: float "BigArmSpeed", bool "DoorOpen"; state "BigOpen" on
// layer 0.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace game {

class ExcavatorScript : public sw::Component {
public:
    sw::Ref<sw::Animator> anim;  // the excavator's animator
    float rotSpeed = 30.0f;      // turning speed, degrees per second
    float driveSpeed = 2.0f;     // kept for a driving speed; nothing reads it
    bool opened = false;         // cab door state
    bool InDriveMode = true;     // whether the tread driving runs
    float scrollSpeed = 0.5f;    // tread texture lengths per second
    float offsetL = 0.0f;        // current tread texture offsets
    float offsetR = 0.0f;
    bool U = false;  // scroll along the textures' first axis
    bool V = true;   // and/or their second
    // The tread materials, taken at start from the treads' renderers (one material per tread).
    sw::MaterialPtr matL, matR;
    sw::Ref<sw::GameObject> TreadsL, TreadsR;
    sw::Ref<sw::GameObject> leftTread, rightTread;  // pivot points on the ground under each tread
    sw::Ref<sw::GameObject> WheelFrontLeft, WheelFrontRight, WheelBackLeft, WheelBackRight;
    bool Drive = false;  // held driving buttons
    bool Reverse = false;
    bool leftTurn = false;
    bool rightTurn = false;

    void start() override;
    void update() override;

    void DriveTogle() { InDriveMode = !InDriveMode; }
    void DriveForward(bool held) { Drive = held; }
    void DriveReverse(bool held) { Reverse = held; }
    void LeftTurn(bool held) { leftTurn = held; }
    void RightTurn(bool held) { rightTurn = held; }

    // The remainder of y divided by 1, with the sign of y.
    static float frac(double y);

private:
    // Turns the whole machine by `degrees` (clockwise seen from above) about the vertical
    // through the pivot.
    void turnAbout(const sw::GameObject* pivot, float degrees);
    void spin(sw::GameObject* front, sw::GameObject* back, float degrees);
    void runRight(float t, float dt, float sign);  // blocks 1 and 2: the right tread runs
    void runLeft(float t, float dt, float sign);   // blocks 3 and 4: the left tread runs
    void applyOffsets();
};

}  // namespace game
