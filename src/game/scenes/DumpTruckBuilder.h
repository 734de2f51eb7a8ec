#pragma once
// Builds the dump truck: a 12 t three-axle site truck (front steering, tandem drive at the
// rear) with its tipping bed, the bed's load and trigger objects, camera anchors and minimap
// marker. The root's origin is on the ground under the middle of the truck, facing +z.
//
// Layout (names the other components look for):
//   DumpTruck            RigidBody, CentreOfMass, CarController, AudioSource (engine)
//     campos             0 chase/orbit anchor, 1 close-view anchor
//     VMapPoint          0 minimap marker (hidden)
//     dumperBack         the bed, tipping about its local x (0..55 degrees raise it)
//       DumperSand       the sand heap (hidden; its y scale is the load)
//       DumperStones     the stones load (hidden)
//       UperCollider     colliders above the rim (off until a level needs them)
//       dumpertrigger    trigger volume inside the bed, tagged "dumpertrigger"
//       dumperParticles  pouring sand at the tail (hidden)
//     dumperBackBar      the hydraulic ram, same kind of angle (0..90)

#include "engine/core/Scene.h"

namespace game {

class DumpTruckBuilder {
public:
    static sw::GameObject& build(sw::Scene& scene, sw::GameObject* parent);
};

}  // namespace game
