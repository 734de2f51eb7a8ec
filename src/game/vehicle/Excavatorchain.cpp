/*
 * Uses the magnitude of the body's velocity, so reversing gives the same offset as driving
 * forwards.
 */
#include "game/vehicle/Excavatorchain.h"

#include "engine/physics/RigidBody.h"

namespace game {

void Excavatorchain::update() {
    auto* rb = getComponent<sw::RigidBody>();
    if (!chainMaterial || !rb)
        return;
    chainMaterial->mainTextureOffset = {0.0f, rb->velocity().magnitude()};
}

}  // namespace game
