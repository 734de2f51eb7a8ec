#pragma once
// The state dump's `stones`: every loose stone in the scene (a rigid body on the stone layer),
// where it is and whether it rides in the excavator's bucket or lies in the truck's bed.

#include <nlohmann/json.hpp>

namespace sw {
class Scene;
}

namespace app {

class StonesDump {
public:
    // An array of {name, position [x, y, z], inBucket, inBed, counted}; empty without stones.
    static nlohmann::json capture(const sw::Scene* scene);
};

}  // namespace app
