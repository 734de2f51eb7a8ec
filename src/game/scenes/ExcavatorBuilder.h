#pragma once
// Builds the tracked excavator: a 20 t machine on two tracks (hidden road-wheel colliders
// under them), a slewing upper body with cab, counterweight and engine house, and the boom,
// stick and bucket joints with hydraulic cylinders that follow them. The root's origin is on
// the ground under the middle of the tracks, facing +z.
//
// Layout (names the other components look for):
//   Excavator              RigidBody, CentreOfMass, CarController, Excavatorchain, AudioSource,
//                          ExcavatorToolsWorking, ExcavatorTasks
//     campos               0 chase/orbit anchor, 1 close-view anchor
//     VMapPoint            0 minimap marker (hidden)
//     baseRotate           slewing base; its local z stands vertical (up: a positive turn
//                          slews right, clockwise seen from above), it turns about it
//       UpperBody          house, cab, counterweight, Cylinders (HydraulicRam)
//         BoomMount        hinge frame: local x forward, y up, z the hinge axis
//           bigArm         boom joint, local rotation (0, 0, angle), 0..55 raises it
//             smallArm     stick joint, 0..118 swings the stick out
//               scoopTool  bucket joint, 0..125 opens it (0..80 holds a load); ExcavatorDiging
//                          and the bucket's trigger volume
//                 0 particles, 1 toolColliders, 2 sand, then the toothed shell
//
// Joint angles grow counter-clockwise seen from the machine's left side (forward to the
// right): the boom lifts, the stick reaches out and down, the bucket opens and tips its load.
// With the boom down and the stick out the bucket reaches about 2.5 m below the ground some
// 8 m ahead of the machine's centre.
//
// build() also makes the scene's "TerrainDigging" object (Digg, TextureChanger), so the
// ground gives way where this machine digs.

#include "engine/core/Scene.h"
#include "engine/core/Vector.h"

namespace game {

class ExcavatorBuilder {
public:
    static sw::GameObject& build(sw::Scene& scene, sw::GameObject* parent);
    // The same machine as a working model without physics, driven by its tread pivots
    // (ExcavatorScript) with its arm and door animated (Animator, ResetSpeed): site dressing
    // that a player meets.
    static sw::GameObject& buildSiteExcavator(sw::Scene& scene, sw::GameObject* parent);
    // The middle of the bucket's inside, in the bucket joint's frame (scoopTool's, which is
    // also its stone catcher's): where a carried stone rides.
    static sw::Vector3 bucketInside();
};

}  // namespace game
