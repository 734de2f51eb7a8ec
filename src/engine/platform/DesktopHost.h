#pragma once
// The host activity of the desktop build: it plays the phone host's part visibly, behind the
// same interface, so the game cannot tell the two apart. It answers "getGGType" with the advert
// mode it was given, shows adverts, the privacy policy and the exit confirmation on its overlay
// (HostOverlay), opens the page of other games in the system browser, and sends the rewards and
// failures back as host messages.

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/HostBridge.h"

namespace sw {

class HostOverlay;
class SceneManager;

struct DesktopHostSettings {
    int adsMode = 1;                   // answered to getGGType (0 no adverts .. 3)
    std::string moreGamesUrl;          // page of other games; empty: none (more-games hidden)
    std::string browser = "xdg-open";  // helper that opens an address in the system browser
    std::string privacyPolicy;         // text of the privacy policy
    float interstitialSeconds = 3.0f;  // an interstitial closes by itself after this
    float videoSeconds = 5.0f;         // length of a rewarded video
};

class DesktopHost : public HostActivity {
public:
    // Builds the overlay in the scene manager's persistent scene.
    DesktopHost(SceneManager& scenes, DesktopHostSettings settings);

    HostOverlay* overlay() const;
    const DesktopHostSettings& settings() const { return settings_; }

    // The messages a full view of rewarded video `id` earns, and the answer to an early close.
    static std::optional<HostMessage> rewardFor(int id);
    static HostMessage failureFor(int id);

protected:
    void onCall(std::string_view method) override;

private:
    Ref<HostOverlay> overlay_;
    DesktopHostSettings settings_;
};

}  // namespace sw
