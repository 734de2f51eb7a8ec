/*
 * Turns the held driving flags into pivots about the treads, each frame. update() first runs the
 * pivots, which turn the transform at once and store a texture offset per side, then reads the
 * keys, and last copies the offsets to the materials that start() looked up. Nothing here clears
 * the flags, so a motion lasts until its setter is called with false.
 */
#include "game/tools/ExcavatorScript.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"

namespace game {

float ExcavatorScript::frac(double y) {
    // fmod keeps the sign: 1.75 gives 0.75, -1.75 gives -0.75, so reversing scrolls the other way.
    return static_cast<float>(std::fmod(y, 1.0));
}

void ExcavatorScript::start() {
    auto material = [](sw::GameObject* g) -> sw::MaterialPtr {
        if (!g)
            return nullptr;
        auto* r = g->getComponent<sw::MeshRenderer>();
        return r ? r->sharedMaterial() : nullptr;
    };
    matL = material(TreadsL.get());
    matR = material(TreadsR.get());
    if (sw::Animator* a = anim.get()) {
        a->setFloat("BigArmSpeed", 10.0f);
        a->play("BigOpen", 0, 0.0f);
    }
}

void ExcavatorScript::turnAbout(const sw::GameObject* pivot, float degrees) {
    if (!pivot || degrees == 0.0f)
        return;
    transform().rotateAround(pivot->transform().position(), sw::Vector3::up(), degrees);
}

void ExcavatorScript::spin(sw::GameObject* front, sw::GameObject* back, float degrees) {
    for (sw::GameObject* w : {front, back})
        if (w)
            w->transform().rotate(sw::Vector3::forward(), degrees);
}

void ExcavatorScript::runRight(float t, float dt, float sign) {
    // Pivots on the left tread: forward turns it anticlockwise seen from above.
    turnAbout(leftTread.get(), -sign * rotSpeed * dt);
    // Taken from the running clock, not summed from dt: t = 3.5 s at 0.5 gives frac(1.75) = 0.75.
    offsetR = frac(sign * t * scrollSpeed);
    spin(WheelFrontRight.get(), WheelBackRight.get(), sign * rotSpeed * dt * 4.0f);
}

void ExcavatorScript::runLeft(float t, float dt, float sign) {
    turnAbout(rightTread.get(), sign * rotSpeed * dt);
    offsetL = frac(sign * t * scrollSpeed);
    spin(WheelFrontLeft.get(), WheelBackLeft.get(), -sign * rotSpeed * dt * 4.0f);
}

void ExcavatorScript::update() {
    const float t = static_cast<float>(sw::Time::time());
    const float dt = sw::Time::deltaTime();
    if (InDriveMode) {
        // At 30 degrees per second and dt = 0.02 s this turns by -0.6 degrees and runLeft by +0.6,
        // so the heading stays and a shift remains.
        if (Drive)
            runRight(t, dt, 1.0f);
        if (Reverse)
            runRight(t, dt, -1.0f);
        if (Drive)
            runLeft(t, dt, 1.0f);
        if (Reverse)
            runLeft(t, dt, -1.0f);
        // Adds to Drive: with both held the right side runs twice, curving left.
        if (leftTurn)
            runRight(t, dt, 1.0f);  // the right tread runs: a pivot left on the left tread
        if (rightTurn)
            runLeft(t, dt, 1.0f);  // the left tread runs: a pivot right on the right tread
    }
    if (sw::Input::getKeyDown("F")) {
        opened = !opened;
        if (sw::Animator* a = anim.get())
            a->setBool("DoorOpen", opened);
    }
    // Read after the driving block, so the switch takes effect next frame.
    if (sw::Input::getKeyDown("Tab"))
        InDriveMode = !InDriveMode;
    applyOffsets();
}

void ExcavatorScript::applyOffsets() {
    // With both axes off the materials keep their present offset.
    if (!U && !V)
        return;
    sw::Vector2 l{U ? offsetL : 0.0f, V ? offsetL : 0.0f};
    sw::Vector2 r{U ? offsetR : 0.0f, V ? offsetR : 0.0f};
    if (matL)
        matL->mainTextureOffset = l;
    if (matR)
        matR->mainTextureOffset = r;
}

}  // namespace game
