#pragma once
// The dump truck's part of the state dump's `tools` object: the bed's and the bar's angles in
// degrees and whether sand or stones are shown in the bed (null where there is no truck).

#include <nlohmann/json.hpp>

namespace sw {
class Scene;
}

namespace app {

class DumperDump {
public:
    // Adds bed, bar, bedSand, bedStones and bedSandScale to `tools` (made an object if null).
    static void addTo(nlohmann::json& tools, const sw::Scene* scene);
};

}  // namespace app
