#pragma once
// Turns what happens to the dump truck into mission progress and visible load. Driving into a
// "parking" zone counts a truck task the moment the truck is in it (both its ends over the
// zone's footprint, whatever its speed): with tasks left the truck is parked (kinematic), work
// mode starts and the next objective shows; otherwise the level is complete. A stone (tagged
// "stone") hitting the truck or dropping into its bed counts one task, once per stone. Driving into
// "water" fails the level. It also owns the bed's loads: the sand heap, which grows one 31-step
// bucket at a time or starts full, the stones load and the upper collider that keeps dropped
// material in.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace sw {
class AudioSource;
}

namespace game {

class DumperTruckTasks : public sw::Component {
public:
    // The objective shown when the truck parks with the pour still to do.
    static constexpr const char* kPourObjective = "把沙子放到指定地点";

    sw::Ref<sw::GameObject> DumperSand;            // the sand heap in the bed
    float fillingSpeedCounter = 0.0f;              // scale change per filling step (0.01)
    float counter = 0.0f;                          // progress of the current bucket, 0..0.3
    sw::Ref<sw::GameObject> UperCollider;          // walls above the bed's rim
    sw::Ref<sw::GameObject> stones;                // the stones load
    std::vector<sw::Ref<sw::AudioSource>> musucs;  // the truck's sound sources
    // How far ahead of and behind its centre the truck must be over a zone to be in it (m).
    float parkingReach = 3.0f;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(sw::Collider& other) override;
    void onTriggerStay(sw::Collider& other) override;
    void onCollisionEnter(const sw::Collision& collision) override;

    // Event handlers.
    void DumperStones(bool active);
    void DumperUpperCollider(bool active);
    void DumperSandScale();
    void DumperSandFilling();

    // One step of the timed filling of one bucket.
    sw::Routine SandFilling(float value);

    // Whether a world point lies over the footprint of a zone's box trigger.
    static bool overZone(const sw::Collider& zone, sw::Vector3 point);
    // Whether the truck stands in the zone: its centre line over the footprint from
    // parkingReach behind to parkingReach ahead of its centre.
    bool inZone(const sw::Collider& zone) const;

private:
    // Counts the zone once and parks the truck there or completes the level.
    void Park(sw::GameObject& zone);
    // Counts a stone once (it is untagged) and completes the level with the last one.
    void CountStone(sw::GameObject& stone);
};

}  // namespace game
