#pragma once
// The moving parts that follow the dump truck's bed and bar: the telescopic ram, whose stages
// slide out along the bar until its tip meets the underside of the bed, and the tailgate,
// hinged at its top so it hangs plumb and swings clear of the floor as the bed rises. Looks
// only: the bed and bar angles themselves are DumperToolWorking's.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class DumpBedLinkage : public sw::Component {
public:
    sw::Ref<sw::GameObject> bed;  // the tipping bed (its local y = 0 is the floor's top)
    sw::Ref<sw::GameObject> bar;  // the ram's pivot; the ram runs along its local -z
    std::vector<sw::Ref<sw::GameObject>> stages;  // the ram's sliding stages, inner last
    sw::Ref<sw::GameObject> tailgate;             // hinged at the bed's rear top edge
    float floorThickness = 0.12f;                 // the ram pushes on the floor's underside
    float barrelLength = 1.6f;                    // the fixed barrel; also each stage's length
    float maxExtension = 3.2f;                    // how far the innermost stage slides out
    float slideSpeed = 3.0f;                      // m/s: the stages slide, they never jump

    void lateUpdate() override;

    // Extension of the ram (m beyond the barrel) that puts its tip on the bed's underside,
    // within [0, maxExtension]; 0 when the bar points away from the bed.
    float targetExtension() const;
    float extension() const { return extension_; }

private:
    float extension_ = 0.0f;
};

}  // namespace game
