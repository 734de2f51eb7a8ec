#pragma once
// A hydraulic cylinder drawn between two points on different parts of a machine: its barrel
// hangs from `from` and its rod reaches to `to`, re-aimed and re-extended after the joints
// have moved each frame, so the cylinder follows the arm like a real one.
//
//   Ram        this component; placed at `from`, its local y aimed at `to`
//     Barrel   fixed length, from the ram's origin along y
//     Rod      slides so that its end lies on `to`

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class HydraulicRam : public sw::Component {
public:
    sw::Ref<sw::GameObject> from;    // where the barrel is pinned
    sw::Ref<sw::GameObject> to;      // where the rod is pinned
    sw::Ref<sw::GameObject> barrel;  // centred at half its length along y
    sw::Ref<sw::GameObject> rod;
    float barrelLength = 1.0f;
    float rodLength = 1.0f;

    void start() override { follow(); }
    void lateUpdate() override { follow(); }
    // Places the cylinder between its pins now.
    void follow();
};

}  // namespace game
