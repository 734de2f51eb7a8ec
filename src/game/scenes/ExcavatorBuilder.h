#pragma once
// Builds the tracked excavator: a 20 t machine on two tracks (hidden road-wheel colliders
// under them), a slewing upper body with cab, and the boom, stick and bucket joints. The
// root's origin is on the ground under the middle of the tracks, facing +z.
//
// Layout (names the other components look for):
//   Excavator              RigidBody, CentreOfMass, CarController, Excavatorchain, AudioSource
//     campos               0 chase/orbit anchor, 1 close-view anchor
//     VMapPoint            0 minimap marker (hidden)
//     baseRotate           slewing base; its local z is vertical, it turns about it
//       UpperBody          house, cab, counterweight
//         BoomMount        hinge frame: local x forward, y up, z the hinge axis
//           bigArm         boom joint, local rotation (0, 0, angle), 0..55 raises it
//             smallArm     stick joint, 0..118 swings the stick out
//               scoopTool  bucket joint, 0..125 opens it (0..80 holds a load)
//                 0 particles, 1 toolColliders, 2 sand, then the bucket's shell
//
// Joint angles grow counter-clockwise seen from the machine's left side (forward to the
// right): the boom lifts, the stick reaches out and down, the bucket tips its load out.

#include "engine/core/Scene.h"

namespace game {

class ExcavatorBuilder {
public:
    static sw::GameObject& build(sw::Scene& scene, sw::GameObject* parent);
};

}  // namespace game
