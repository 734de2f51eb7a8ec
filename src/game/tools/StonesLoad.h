#pragma once
// The stones load that rides in the dump truck's bed. While the bed is low the stones are part
// of the truck (they move with it and cannot bounce out on the road); once the bed tips to
// `releaseAngle` each stone becomes a loose rigid body of its own at the same pose, slides off
// the floor through the open tailgate and comes to rest on the ground. The emptied load hides
// itself, so a later lift has nothing left to pour.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class StonesLoad : public sw::Component {
public:
    sw::Ref<sw::GameObject> bed;  // the tipping bed the load sits in
    float releaseAngle = 30.0f;   // degrees of tilt at which the stones slide out
    float stoneMass = 60.0f;      // kg of each loose stone

    void update() override;

    // Makes every stone of the load a loose body and hides the load; returns how many.
    int release();
};

}  // namespace game
