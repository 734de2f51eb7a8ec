#include "engine/platform/DesktopHost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HostOverlay.h"
#include "engine/platform/Toasts.h"

namespace sw {

DesktopHost::DesktopHost(SceneManager& scenes, DesktopHostSettings settings)
    : settings_(std::move(settings)) {
    // A new host starts a new session: nothing left over from an earlier one (a program that
    // runs the game twice) is delivered, shown or reported.
    HostBridge::clear();
    Toasts::clear();
    HostActivity::takeCalls();
    HostOverlay& o = HostOverlay::build(scenes.persistentScene());
    o.interstitialSeconds = settings_.interstitialSeconds;
    o.videoSeconds = settings_.videoSeconds;
    overlay_ = &o;
}

HostOverlay* DesktopHost::overlay() const {
    return overlay_.live();
}

std::optional<HostMessage> DesktopHost::rewardFor(int id) {
    switch (id) {
        case 1:
            return HostMessage{"AdsManager", "addCoinsHandler", ""};
        case 2:
            // The in-game button handler pays and also hides its button; without it (a video
            // asked for elsewhere) the advert manager's twin pays.
            if (GameObject::find("Generic_UI_Controllers"))
                return HostMessage{"Generic_UI_Controllers", "addCoinsUnLimitedHandler", ""};
            return HostMessage{"AdsManager", "addCoinsUnLimitedHandler", ""};
        case 3:
            return HostMessage{"SignManager", "doubleSignClickHandler", ""};
        case 4:
            return HostMessage{"ModeSelection", "UnLockClickHandler", ""};
        case 5:
            return HostMessage{"LevelSelectionScript", "UnLockClickHandler", ""};
        case 6:
            return HostMessage{"AdsManager", "addTimeHandler", ""};
        case 7:
            return HostMessage{"UIManager", "getDoubleMoney", ""};
        default:
            return std::nullopt;
    }
}

HostMessage DesktopHost::failureFor(int id) {
    return {"AdsManager", "setToast", std::to_string(id)};
}

void DesktopHost::onCall(std::string_view method) {
    HostOverlay* o = overlay();
    if (method == kGetGGType) {
        HostBridge::post({"AdsManager", "setGGType", std::to_string(settings_.adsMode)});
        // The more-games button is only offered when there is a page to open.
        HostBridge::post({"AdsManager", "setMoreType", settings_.moreGamesUrl.empty() ? "0" : "1"});
        return;
    }
    if (!o) {
        Log::warning("host: ", method, " while the overlay is gone (shutting down); ignored");
        return;
    }
    if (method == kShowad) {
        o->showInterstitial();
    } else if (method == kShowVideo) {
        const int id = ggtp();
        o->showVideo({rewardFor(id), failureFor(id), {}});
    } else if (method == kShowadOfSkin) {
        const int skin = skinID();
        o->showVideo({HostMessage{"ShopManager", "haveSkinByGGHandler", std::to_string(skin)},
                      std::nullopt, "视频未看完，未获得皮肤"});
    } else if (method == kShowBanner1) {
        o->showBanner();
    } else if (method == kMoreGame) {
        if (settings_.moreGamesUrl.empty())
            Toasts::show("暂无更多游戏");
        else
            o->openBrowser(settings_.browser, settings_.moreGamesUrl);
    } else if (method == kYszc) {
        o->showPrivacyPolicy(settings_.privacyPolicy);
    } else if (method == kExitGame) {
        o->showExitConfirm();
    }
}

}  // namespace sw
