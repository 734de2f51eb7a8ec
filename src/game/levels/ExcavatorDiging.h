#pragma once
// Sits on the excavator's bucket and turns what the bucket does into digging and mission
// progress:
//   - a ground probe every frame: a ray straight up from the bucket; when the first thing it
//     meets is the terrain (tag "terrain"), the bucket is under the ground: isdigg is set and
//     hitPoint is where the ground lies above it (the terrain digging stamps there), and a
//     bucket tilted up (ExcavatorToolsWorking::isShovelUp) fills with sand;
//   - a tipped bucket with sand in it pours (the particles show, and 2 s after the tip began
//     the sand and the particles go);
//   - a full bucket tipped over the truck's bed (a volume tagged "dumpertrigger") counts one
//     excavator task, once per bucket however long it stays there; when the level's tasks are
//     all done the level completes 3 s later;
//   - while the bucket crosses the ground's surface or is under it, its box colliders are
//     triggers, so it passes into the ground instead of resting on it.
//
// The bucket's children: 0 the pouring particles, 1 the parent of its box colliders, 2 the
// sand shown in it. The trigger call-backs come from a trigger volume on the bucket object.

#include <vector>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"

namespace game {

class ExcavatorDiging : public sw::Component {
public:
    static constexpr float kPourSeconds = 2.0f;      // sand pours for this long
    static constexpr float kCompleteSeconds = 3.0f;  // the level completes this long after

    sw::RaycastHit hit;  // the probe's last hit
    // Where the probe last met the terrain; read by the terrain digging.
    static inline sw::Vector3 hitPoint{};
    static inline bool isGrounded = false;  // set together with isdigg
    // The bucket is inside the ground this frame.
    static inline bool isdigg = false;

    sw::Ref<sw::GameObject> particles;      // child 0
    sw::Ref<sw::GameObject> toolColliders;  // child 1
    sw::Ref<sw::GameObject> sand;           // child 2
    bool fillingSand = false;               // a counted bucket is still pouring
    int excavatortasks = 0;                 // kept for a count; nothing uses it

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerStay(sw::Collider& other) override;
    void onTriggerEnter(sw::Collider& other) override;
    void onTriggerExit(sw::Collider& other) override;

    void StopParticles();
    void LevelComplete();

private:
    bool probe();  // true with the bucket under the ground
    void setToolTriggers(bool trigger);

    bool terrainContact_ = false;  // the bucket's volume is crossing the ground's surface
    std::vector<sw::Ref<sw::BoxCollider>> toolBoxes_;  // the bucket's box colliders
    bool toolTriggers_ = false;                        // they are triggers now
};

}  // namespace game
