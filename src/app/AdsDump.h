#pragma once
// The QA dump's "ads" object: the advert mode, the placement counters, the interstitial
// cool-down flag and the host calls made since the previous dump.

#include <nlohmann/json.hpp>

namespace app {

class AdsDump {
public:
    static nlohmann::json capture();
};

}  // namespace app
