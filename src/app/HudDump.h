#pragma once
// The QA dump's "hud" object: the gameplay HUD's open dialogs and the texts a tester checks
// (the objective, the level-complete reward line, the money read-out, the dashboard's speed
// and gear); null outside the gameplay scene.

#include <nlohmann/json.hpp>

namespace app {

class HudDump {
public:
    static nlohmann::json capture();
};

}  // namespace app
