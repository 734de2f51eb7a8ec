#pragma once
// Free mode's extra machines: a second excavator driving its rounds on its treads by the sand
// pit (ExcavatorBuilder::buildSiteExcavator, SiteExcavatorRounds), and a site tractor with a
// two-axle trailer coupled to it by a hinge at the tow hitch, parked by the huts with the tractor's
// brakes on. The trailer follows the tractor's brakes and rolls freely behind it
// (TrailerController); a machine that pushes it sets both moving.
//
//   Tractor           RigidBody, CentreOfMass, CarController (not tagged: parked)
//   Trailer           RigidBody, CentreOfMass, HingeJoint to the tractor, TrailerController

#include "engine/core/Scene.h"
#include "game/scenes/LevelLayouts.h"

namespace game {

struct TractorTrailer {
    sw::GameObject* tractor = nullptr;  // the towing machine
    sw::GameObject* trailer = nullptr;  // the coupled trailer
};

class FreeModeExtras {
public:
    // Where the working site excavator starts its rounds in free mode.
    static LevelPose siteExcavatorPose();
    // Where the tractor stands in free mode (the trailer behind it).
    static LevelPose tractorPose();
    // Builds the pair at the tractor's pose: `groundY` maps world x, z to the ground height.
    static TractorTrailer buildTractorTrailer(sw::Scene& scene, sw::GameObject* parent,
                                              const LevelPose& pose,
                                              float (*groundY)(float x, float z));
    // Builds the pair by the huts when the saved level is free mode; returns the pair (empty
    // in a career level).
    static TractorTrailer build(sw::Scene& scene);
};

}  // namespace game
