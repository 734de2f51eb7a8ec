#pragma once
// Keeps its object at the world point under the pointer (mouse::mousepos), so a marker made
// here lands where the player pressed. Put it after the mouse component and before a Cursors
// on the same object (whose canPlace can ask mouse::hitThisFrame).

#include "engine/core/Component.h"

namespace game {

class PointerAnchor : public sw::Component {
public:
    void update() override;
};

}  // namespace game
