#pragma once
// The excavator's part of the state dump (docs/qa.md):
//   "terrain": {"changedSamples": height samples that differ from the level's start,
//               "lowest": the lowest of those in metres (the crater's bottom)}, null without
//               terrain digging in the scene; "lowest" is null while nothing has changed;
//   "tools": the active excavator's joint angles in degrees ("base": the upper body's slew,
//            clockwise from ahead; "boom", "stick", "bucket"), "isShovelUp" and "bucketSand" (sand
//            shown in the bucket); each null when the active vehicle is not an excavator. Other
//            machines add their own keys to the same object.

#include <nlohmann/json.hpp>

namespace app {

class ExcavatorDump {
public:
    static void fill(nlohmann::json& dump);
};

}  // namespace app
