#pragma once
// What the desktop host shows over the game, on its own canvas "HostOverlay" in the persistent
// scene (so it survives scene loads and draws over every scene): the toasts, a banner strip
// along the bottom edge between the driving controls, a full-screen interstitial that closes by
// itself or on its close button, a rewarded video with a countdown, a close button and, once the
// countdown has run out, a claim button, the privacy policy in a scrolling panel and the exit
// confirmation. Everything runs on real time: the overlays freeze nothing and keep working while
// the game stands still at time scale 0.
//
// Stable paths for QA scripts: HostOverlay/Toast, HostOverlay/Banner,
// HostOverlay/Interstitial(/Close), HostOverlay/Video(/Countdown, /Close, /Claim),
// HostOverlay/Privacy(/Body, /Up, /Down, /Close), HostOverlay/ExitConfirm(/Yes, /No).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/BrowserLauncher.h"
#include "engine/platform/HostBridge.h"

namespace sw {

class Button;
class Image;
class Scene;
class Text;

// A rewarded video being shown: the message its full view earns and what an early close does.
struct VideoRequest {
    std::optional<HostMessage> reward;   // sent on claim (none: nothing to pay)
    std::optional<HostMessage> failure;  // sent on an early close
    std::string failureToast;            // shown by the host on an early close (may be empty)
};

class HostOverlay : public Component {
public:
    static constexpr const char* kName = "HostOverlay";
    static constexpr int kSortOrder = 1000;

    float interstitialSeconds = 3.0f;
    float videoSeconds = 5.0f;
    // Lines of the privacy policy visible at once, and how far one press of Up/Down moves.
    static constexpr int kPrivacyLines = 14;
    static constexpr int kPrivacyStep = 5;

    // Builds the canvas and its (hidden) panels in `scene` and returns the component.
    static HostOverlay& build(Scene& scene);

    // false (and nothing shown) while a full-screen advert is already open.
    bool showInterstitial();
    bool showVideo(VideoRequest request);
    void showBanner();
    void showPrivacyPolicy(const std::string& text);
    void showExitConfirm();
    // Opens `url` in the system browser with `helper`; a failure is a toast.
    void openBrowser(const std::string& helper, const std::string& url);

    // The buttons' actions.
    void closeInterstitial();
    void closeVideo();  // before the countdown ends: the failure; afterwards the same as claim
    void claimVideo();
    void scrollPrivacy(int lines);
    void closePrivacy();
    void confirmExit(bool yes);

    bool interstitialOpen() const;
    bool videoOpen() const;
    float videoRemaining() const { return videoRemaining_; }
    int bannerRefreshes() const { return bannerRefreshes_; }
    int privacyOffset() const { return privacyOffset_; }
    int privacyLineCount() const { return static_cast<int>(privacyLines_.size()); }

    void update() override;

private:
    void finishVideo(bool watched);
    void refreshPrivacy();
    void refreshVideo();
    void updateToast(float dt);

    Ref<GameObject> banner_, interstitial_, video_, privacy_, exitConfirm_, toast_;
    Ref<Text> bannerText_, interstitialTimer_, videoCountdown_, privacyBody_, toastText_;
    Ref<Image> videoProgress_;
    Ref<GameObject> videoClose_, videoClaim_;
    Ref<Button> privacyUp_, privacyDown_;

    float interstitialLeft_ = 0.0f;
    float videoRemaining_ = 0.0f;
    std::optional<VideoRequest> videoRequest_;
    int bannerRefreshes_ = 0;
    std::vector<std::string> privacyLines_;
    int privacyOffset_ = 0;
    float toastLeft_ = 0.0f;
    std::unique_ptr<BrowserLauncher> browser_;
};

}  // namespace sw
