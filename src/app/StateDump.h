#pragma once
// One JSON object describing the running game, for QA scripts and tests (docs/qa.md).

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

class StateDump {
public:
    // The game's state now; `log` is the log lines since the previous dump.
    static nlohmann::json capture(const std::vector<std::string>& log);
    // Paths of the active objects under the canvases of the active scene.
    static std::vector<std::string> activeUiPaths();
};

}  // namespace app
