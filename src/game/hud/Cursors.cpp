#include "game/hud/Cursors.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace game {
namespace {

// Presses of the primary pointer that began this frame and did not land on the UI: the mouse's
// left button, and fingers (which on a phone are the only pointer).
int worldPressesThisFrame() {
    int presses = 0;
    if (sw::Input::getMouseButtonDown(0) && !sw::EventSystem::current().isPointerOverUI(-1))
        ++presses;
    for (const sw::Touch& t : sw::Input::touches())
        if (t.phase == sw::TouchPhase::Began && !t.isMouse &&
            !sw::EventSystem::current().isPointerOverUI(t.fingerId))
            ++presses;
    return presses;
}

}  // namespace

void Cursors::update() {
    if (!PointofI)
        return;
    int presses = worldPressesThisFrame();
    if (presses > 0 && canPlace && !canPlace())
        return;
    for (int n = presses; n > 0; --n) {
        gameObject().scene().instantiate(PointofI, transform().position(),
                                         sw::Quaternion::identity());
        ++made_;
    }
}

}  // namespace game
