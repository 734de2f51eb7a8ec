#pragma once
// The handlers the HUD's buttons call. They reach the HUD and the other listeners only through
// events of EventManager.

#include "engine/core/Component.h"

namespace game {

class Generic_UI_Controllers : public sw::Component {
public:
    // The controls switch: true while the tool controls are selected. Others may switch the
    // controls by the same event without touching it, so the button always sends the opposite
    // of its own last value.
    bool temp = false;

    // The switch button between the driving and the tool controls (no click sound).
    void SwitchControls();
    // The help screen's close button (no click sound).
    void HelpScreenCross();
};

}  // namespace game
