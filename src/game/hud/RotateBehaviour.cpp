/*
 * Scales by frame time: 90 degrees per second over 0.02 s turns 1.8 degrees.
 */
#include "game/hud/RotateBehaviour.h"

#include "engine/core/Time.h"

namespace game {

void RotateBehaviour::update() {
    transform().rotate(RotationAmount * sw::Time::deltaTime(), sw::Space::Self);
}

}  // namespace game
