#pragma once
// Interim parking task of the truck's parking levels (1, 5 and 9) until the dump truck's own
// task component takes over: once the active truck stands inside a "parking" zone (its centre
// over the zone's footprint, nearly stopped), it counts one truck task and, when that makes
// the level's total, raises GameCompleteEvent. Does nothing in other levels or while the truck
// is not the active vehicle.

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace game {

class ParkingStandIn : public sw::Component {
public:
    float maxSpeed = 0.5f;  // m/s below which the truck counts as parked
    bool done = false;      // the task was counted (once per level)

    // Levels whose only task is parking the truck.
    static bool isParkingLevel(int level) { return level == 1 || level == 5 || level == 9; }
    // Whether a point (world) lies over the footprint of a zone whose trigger is `zone`.
    static bool insideZone(const sw::Component& zone, sw::Vector3 point);

    void onTriggerStay(sw::Collider& other) override;
};

}  // namespace game
