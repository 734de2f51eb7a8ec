#pragma once
// Proportions of the dump truck's bed loads and ram (the bed itself is in MachineTuning.h).

#include "engine/core/Vector.h"

namespace game {

struct DumpBedTuning {
    // The sand heap's scale before any bucket: three buckets of 0.31 fill it to 1.
    static constexpr sw::Vector3 sandStartScale{0.07f, 0.07f, 0.07f};
    // A stone of the stones load (the same size as the site's loose stones).
    static constexpr sw::Vector3 stoneSize{0.6f, 0.45f, 0.55f};
    // Length of the tipping ram's barrel and of each of its two sliding stages.
    static constexpr float ramStageLength = 1.6f;
};

}  // namespace game
