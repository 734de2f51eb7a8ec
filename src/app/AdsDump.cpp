/*
 * Gathers static advert state from AdsManager and the calls taken from HostActivity into one JSON
 * object. Each capture takes the recorded calls with it, so a second capture straight after lists
 * only newer ones.
 */
#include "app/AdsDump.h"

#include "engine/platform/HostActivity.h"
#include "game/monetisation/AdsManager.h"

namespace app {

nlohmann::json AdsDump::capture() {
    using game::AdsManager;
    // Made an array up front, so a dump without calls holds [] and not null.
    nlohmann::json calls = nlohmann::json::array();
    for (const sw::HostCall& c : sw::HostActivity::takeCalls()) {
        // Stays null for a call without a value, so each entry has both keys.
        nlohmann::json v = nullptr;
        if (c.value)
            v = *c.value;
        calls.push_back({{"method", c.method}, {"value", v}});
    }
    return {{"ggType", AdsManager::ggType},
            {"moreType", AdsManager::moreType},
            {"isGGShow", AdsManager::isGGShow},
            {"counters",
             {{"SignOpeningCount", AdsManager::SignOpeningCount},
              {"ShopOpeningCount", AdsManager::ShopOpeningCount},
              {"MissionOpeningCount", AdsManager::MissionOpeningCount},
              {"PasuedOpeningCount", AdsManager::PasuedOpeningCount},
              {"GameEndOpeningCount", AdsManager::GameEndOpeningCount},
              {"LevelPanelOpeningCount", AdsManager::LevelPanelOpeningCount}}},
            {"hostCalls", calls}};
}

}  // namespace app
