#include "app/HostSetup.h"

#include "app/PrivacyPolicyText.h"
#include "engine/platform/DesktopHost.h"
#include "game/monetisation/AdsManager.h"

namespace app {

std::unique_ptr<sw::HostActivity> HostSetup::desktopHost(sw::SceneManager& scenes,
                                                         const Options& options) {
    // The advert state of a run starts from scratch, as in a freshly started program.
    game::AdsManager::resetClassState();
    sw::DesktopHostSettings s;
    s.adsMode = options.adsMode;
    s.moreGamesUrl = options.moreGamesUrl;
    s.privacyPolicy = privacyPolicyText();
    return std::make_unique<sw::DesktopHost>(scenes, std::move(s));
}

}  // namespace app
