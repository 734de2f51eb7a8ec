#pragma once
// Puts the active vehicle back on its wheels: an overturned, stuck or fallen machine is set
// upright, at rest, on the nearest clear and level spot of the terrain (the spot it stands on
// when that is one). The recover button and its key call Recover(); a vehicle that has gone
// below the terrain or off its edge is recovered without being asked.
//
// A spot is clear when rays cast down over the vehicle's footprint meet the terrain first
// (no building, fence, other body or water volume in the way), the ground there is within
// maxSlope of level, and it lies inside the terrain by at least edgeMargin.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"

namespace sw {
class Terrain;
}

namespace game {

class VehicleRecovery : public sw::Component {
public:
    sw::Ref<sw::GameObject> vehicle;  // the active vehicle; follows every activation
    sw::Ref<sw::GameObject> button;   // the recover button, clicked by the key
    std::string recoverKey = "R";     // clicks the recover button
    float footprintRadius = 4.5f;     // m; covers the longest machine from its middle
    float maxSlope = 10.0f;           // degrees from level a spot may lean
    float edgeMargin = 16.0f;         // m a spot keeps from the terrain's border
    float searchRadius = 60.0f;       // m the search for a spot goes out from the vehicle
    float lift = 0.3f;                // m above the ground the vehicle is set down
    float belowTerrainMargin = 2.0f;  // m under the surface that counts as fallen through

    void onEnable() override;
    void onDisable() override;
    void update() override;       // the key
    void fixedUpdate() override;  // the fallen-through check

    void SetVehicle(sw::GameObject* v);
    // Recovers the active vehicle; false when there is none or no clear spot in reach (then it
    // is left where it is and the reason is logged).
    bool Recover();
    // Whether the vehicle (x, z its middle) could stand clear and level at a spot.
    bool isClearSpot(float x, float z) const;
    // Whether the vehicle is below the terrain's surface or outside its extent.
    bool hasFallenOff() const;

private:
    sw::Terrain* terrain() const;

    bool attempted_ = false;    // an automatic attempt was made
    double lastAttempt_ = 0.0;  // fixed time of the last automatic attempt
};

}  // namespace game
