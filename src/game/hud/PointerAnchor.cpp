/*
 * Copies mouse's shared world point; updated before mouse, it would lag one frame.
 */
#include "game/hud/PointerAnchor.h"

#include "engine/core/Transform.h"
#include "game/hud/mouse.h"

namespace game {

void PointerAnchor::update() {
    transform().setPosition(mouse::mousepos);
}

}  // namespace game
