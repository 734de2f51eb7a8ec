#pragma once
// The manual gearbox's gear lever: its up and down buttons shift the active vehicle's gearbox
// by one gear (within the gearbox's own limits: never below first, never past the last, not
// during a shift).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class GameController;

class GearLever : public sw::Component {
public:
    sw::Ref<GameController> controls;  // follows the active vehicle

    void ShiftUp();
    void ShiftDown();
};

}  // namespace game
