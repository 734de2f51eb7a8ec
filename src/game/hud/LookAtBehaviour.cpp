/*
 * Aims anew on every update, so a moving target stays followed.
 */
#include "game/hud/LookAtBehaviour.h"

namespace game {

void LookAtBehaviour::update() {
    if (sw::GameObject* t = Target.live())
        transform().lookAt(t->transform());
}

}  // namespace game
