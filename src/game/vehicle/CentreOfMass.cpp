/*
 * Hands the configured centre of mass to the object's rigid body at start; without a body it logs
 * a warning and changes nothing.
 */
#include "game/vehicle/CentreOfMass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"

namespace game {

void CentreOfMass::start() {
    rb = getComponent<sw::RigidBody>();
    if (!rb) {
        sw::Log::warning("CentreOfMass: no rigid body on ", gameObject().name());
        return;
    }
    rb->setCenterOfMass(com);
}

}  // namespace game
