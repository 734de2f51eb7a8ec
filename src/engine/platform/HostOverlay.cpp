/*
 * Builds the host's panels once, hidden, under one canvas object, then shows and hides them as the
 * host asks. The show functions set a panel's state and activate it, and update() runs the timers,
 * the toast queue, the policy's mouse wheel and the browser helper each frame. A panel's active
 * flag doubles as its open state. Rewards and failures of a video leave through HostBridge, so
 * their handlers do not run inside a button click here. build() has to come first, since several
 * functions use the panel references unchecked.
 */
#include "engine/platform/HostOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Toasts.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace sw {
namespace {

const Color kSlate = Color::hex(0x1E2A36, 0.92f);
const Color kYellow = Color::hex(0xF2B705);
const Color kWhite = Color::white();

// Shown in two cases: the helper does not start (openBrowser), or it starts and later ends in
// failure (update).
const char* const kBrowserFailed = "无法打开浏览器";

RectTransform& rect(GameObject& g, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto& rt = RectTransform::of(g);
    // Both anchors are the same point, so the object keeps a fixed size at an offset from that
    // point instead of stretching with its parent.
    rt.setAnchors(anchor, anchor);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

GameObject& fullScreen(Scene& scene, GameObject& parent, const std::string& name, Color colour) {
    GameObject& g = scene.createObject(name, &parent);
    RectTransform::of(g).stretchToParent();
    auto& image = g.addComponent<Image>();
    image.setTint(colour);  // a raycast target: nothing under it takes the pointer
    return g;
}

Image& panel(Scene& scene, GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos,
             Vector2 size, Color colour) {
    GameObject& g = scene.createObject(name, &parent);
    rect(g, anchor, pos, size);
    auto& image = g.addComponent<Image>();
    image.sprite = SpriteFactory::roundedPanel(18);
    // Sliced drawing keeps the rounded corners in shape at any panel size, from the 468 wide
    // banner to the 1000 wide policy frame.
    image.type = Image::Type::Sliced;
    image.setTint(colour);
    return image;
}

Text& label(Scene& scene, GameObject& parent, const std::string& name, const std::string& text,
            Vector2 anchor, Vector2 pos, Vector2 size, int fontSize, Color colour = kWhite) {
    GameObject& g = scene.createObject(name, &parent);
    rect(g, anchor, pos, size);
    auto& t = g.addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleCenter;
    t.setTint(colour);
    return t;
}

// Builds a button whose own image takes the pointer, with an optional icon and an optional text as
// children. Pass an empty text for an icon-only button, as the close buttons do.
Button& button(Scene& scene, GameObject& parent, const std::string& name, const std::string& text,
               Vector2 anchor, Vector2 pos, Vector2 size, std::function<void()> onClick,
               SpritePtr icon = nullptr) {
    GameObject& g = scene.createObject(name, &parent);
    rect(g, anchor, pos, size);
    auto& image = g.addComponent<Image>();
    image.sprite = SpriteFactory::roundedPanel(18);
    image.type = Image::Type::Sliced;
    auto& b = g.addComponent<Button>();
    b.normalColor = Color::hex(0x3B5368, 0.95f);
    b.pressedColor = Color::hex(0x121A22, 0.95f);
    b.disabledColor = Color::hex(0x3A4652, 0.5f);
    b.onClick.addListener(std::move(onClick));
    if (icon) {
        GameObject& i = scene.createObject("Icon", &g);
        // The icon takes 55 percent of the button, so an 84 by 84 close button gets one of about
        // 46 by 46.
        rect(i, {0.5f, 0.5f}, {}, size * 0.55f);
        auto& img = i.addComponent<Image>();
        img.sprite = std::move(icon);
        img.raycastTarget = false;
        img.setTint(kWhite);
    }
    if (!text.empty()) {
        Text& t = label(scene, g, "Text", text, {0.5f, 0.5f}, {}, size, 30, kYellow);
        RectTransform::of(t.gameObject()).stretchToParent();
    }
    return b;
}

// Splits at line feeds, drops a carriage return before them and removes empty lines at the end,
// while empty lines in between stay as paragraph gaps. "a\r\n\nb\n\n" gives "a", "", "b"; an empty
// text gives no lines at all.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test is <= so that the piece after the last line feed is taken too. After it, start is
    // size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace

// Creates the whole overlay in the given scene and returns its component. The click handlers
// capture o by reference; o is itself a reference, so they bind to the component and not to a
// local that ends with this call. The buttons sit below the same root object as the component they
// call.
HostOverlay& HostOverlay::build(Scene& scene) {
    GameObject& root = scene.createObject(kName);
    root.addComponent<RectTransform>();
    root.addComponent<Canvas>().sortOrder = kSortOrder;
    auto& o = root.addComponent<HostOverlay>();
    const Vector2 centre{0.5f, 0.5f}, bottom{0.5f, 0.0f}, topRight{1.0f, 1.0f};

    // The banner: a strip at the bottom edge, in the gap between the steering buttons on the
    // left and the pedals on the right, and transparent to the pointer.
    {
        Image& b = panel(scene, root, "Banner", bottom, {0, 36}, {468, 60}, kSlate);
        b.raycastTarget = false;
        o.banner_ = &b.gameObject();
        Text& t = label(scene, b.gameObject(), "Text", "广告", centre, {}, {448, 52}, 22);
        o.bannerText_ = &t;
        b.gameObject().setActive(false);
    }
    {
        GameObject& g = fullScreen(scene, root, "Interstitial", Color::hex(0x0B1117, 0.97f));
        label(scene, g, "Title", "广告", centre, {0, 60}, {800, 120}, 72, kYellow);
        o.interstitialTimer_ = &label(scene, g, "Timer", "", centre, {0, -60}, {800, 60}, 28);
        button(
            scene, g, "Close", "", topRight, {-70, -70}, {84, 84}, [&o] { o.closeInterstitial(); },
            SpriteFactory::close());
        o.interstitial_ = &g;
        // Each panel starts inactive, because interstitialOpen() and videoOpen() take the active
        // flag as the answer.
        g.setActive(false);
    }
    {
        GameObject& g = fullScreen(scene, root, "Video", Color::hex(0x0B1117, 0.97f));
        label(scene, g, "Title", "视频广告", centre, {0, 120}, {800, 110}, 64, kYellow);
        o.videoCountdown_ = &label(scene, g, "Countdown", "", centre, {0, 10}, {800, 70}, 40);
        Image& track =
            panel(scene, g, "Progress", centre, {0, -60}, {640, 18}, Color::hex(0x3A4652, 0.9f));
        track.raycastTarget = false;
        GameObject& fillObj = scene.createObject("Fill", &track.gameObject());
        RectTransform::of(fillObj).stretchToParent();
        auto& fill = fillObj.addComponent<Image>();
        // A filled image draws only its fill amount, which refreshVideo() sets to the share of the
        // video already watched.
        fill.type = Image::Type::Filled;
        fill.fillMethod = Image::FillMethod::Horizontal;
        fill.raycastTarget = false;
        fill.setTint(kYellow);
        o.videoProgress_ = &fill;
        // Close and Claim are never offered together: refreshVideo() shows Close while time is
        // left and Claim once it has run out.
        o.videoClose_ = &button(
                             scene, g, "Close", "", topRight, {-70, -70}, {84, 84},
                             [&o] { o.closeVideo(); }, SpriteFactory::close())
                             .gameObject();
        o.videoClaim_ = &button(scene, g, "Claim", "领取奖励", centre, {0, -170}, {320, 96}, [&o] {
                             o.claimVideo();
                         }).gameObject();
        o.video_ = &g;
        g.setActive(false);
    }
    {
        GameObject& g = fullScreen(scene, root, "Privacy", Color(0, 0, 0, 0.6f));
        panel(scene, g, "Frame", centre, {}, {1000, 640}, kSlate);
        label(scene, g, "Title", "隐私政策", centre, {0, 270}, {800, 60}, 38, kYellow);
        Text& body = label(scene, g, "Body", "", centre, {-50, -10}, {820, 480}, 24);
        body.alignment = TextAnchor::UpperLeft;
        body.horizontalOverflow = Text::HorizontalOverflow::Wrap;
        body.verticalOverflow = Text::VerticalOverflow::Truncate;
        o.privacyBody_ = &body;
        o.privacyUp_ = &button(
            scene, g, "Up", "", centre, {430, 120}, {80, 80},
            [&o] { o.scrollPrivacy(-kPrivacyStep); }, SpriteFactory::arrow(ArrowDirection::Up));
        o.privacyDown_ = &button(
            scene, g, "Down", "", centre, {430, -140}, {80, 80},
            [&o] { o.scrollPrivacy(kPrivacyStep); }, SpriteFactory::arrow(ArrowDirection::Down));
        button(
            scene, g, "Close", "", centre, {460, 280}, {72, 72}, [&o] { o.closePrivacy(); },
            SpriteFactory::close());
        o.privacy_ = &g;
        g.setActive(false);
    }
    {
        GameObject& g = fullScreen(scene, root, "ExitConfirm", Color(0, 0, 0, 0.6f));
        panel(scene, g, "Frame", centre, {}, {600, 320}, kSlate);
        label(scene, g, "Message", "确定要退出游戏吗？", centre, {0, 60}, {560, 80}, 34);
        button(scene, g, "Yes", "退出", centre, {-130, -80}, {220, 86},
               [&o] { o.confirmExit(true); });
        button(scene, g, "No", "取消", centre, {130, -80}, {220, 86},
               [&o] { o.confirmExit(false); });
        o.exitConfirm_ = &g;
        g.setActive(false);
    }
    {
        // Last child: drawn over every other overlay. Above the banner and, like it, in the
        // gap between the steering buttons and the pedals; long texts shrink or wrap.
        Image& t =
            panel(scene, root, "Toast", bottom, {0, 130}, {500, 76}, Color::hex(0x10161C, 0.88f));
        t.raycastTarget = false;
        Text& text = label(scene, t.gameObject(), "Text", "", centre, {}, {480, 68}, 26);
        text.resizeTextForBestFit = true;
        text.resizeTextMinSize = 20;
        text.resizeTextMaxSize = 26;
        o.toast_ = &t.gameObject();
        o.toastText_ = &text;
        t.gameObject().setActive(false);
    }
    return o;
}

// The panel's active flag is the only record of this state, so there is no second flag to keep in
// step. A missing panel counts as closed.
bool HostOverlay::interstitialOpen() const {
    GameObject* g = interstitial_.get();
    return g && g->activeSelf();
}

bool HostOverlay::videoOpen() const {
    GameObject* g = video_.get();
    return g && g->activeSelf();
}

bool HostOverlay::showInterstitial() {
    // The two kinds of advert exclude each other, so at most one of them runs its timer and covers
    // the screen.
    if (interstitialOpen() || videoOpen()) {
        Log::info("host: an advert is already open; interstitial not shown");
        return false;
    }
    // Closing leaves the timer where it stood, so each opening has to set it anew.
    interstitialLeft_ = interstitialSeconds;
    // Rounded up, so 2.1 seconds reads as 3 and the last part of a second as 1, not 0.
    if (Text* t = interstitialTimer_.get())
        t->setText(std::to_string(static_cast<int>(std::ceil(interstitialLeft_))) + " 秒后关闭");
    interstitial_->setActive(true);
    return true;
}

void HostOverlay::closeInterstitial() {
    if (GameObject* g = interstitial_.get())
        g->setActive(false);
}

bool HostOverlay::showVideo(VideoRequest request) {
    // A refused request is dropped whole: neither its reward nor its failure is posted, and the
    // request of the video already open stays untouched.
    if (interstitialOpen() || videoOpen()) {
        Log::info("host: an advert is already open; video not shown");
        return false;
    }
    videoRequest_ = std::move(request);
    videoRemaining_ = videoSeconds;
    video_->setActive(true);
    // Replaces what the last video left on the panel. With a length of 0 this is also the one call
    // that brings up Claim, since update() refreshes only while time is left.
    refreshVideo();
    return true;
}

// Derives the countdown, the bar and the choice of button from videoRemaining_ alone, so it can be
// called at any time after that value changes.
void HostOverlay::refreshVideo() {
    const bool done = videoRemaining_ <= 0.0f;
    if (Text* t = videoCountdown_.get())
        t->setText(done ? "视频已看完"
                        : std::to_string(static_cast<int>(std::ceil(videoRemaining_))) + " 秒");
    // With 2 of 5 seconds left the bar is at 1 - 2/5 = 0.6. A length of 0 counts as fully watched
    // and avoids dividing by zero.
    if (Image* p = videoProgress_.get())
        p->setFillAmount(videoSeconds > 0.0f ? 1.0f - videoRemaining_ / videoSeconds : 1.0f);
    if (GameObject* c = videoClose_.get())
        c->setActive(!done);
    if (GameObject* c = videoClaim_.get())
        c->setActive(done);
}

void HostOverlay::closeVideo() {
    // Closing with time left counts as not watched and takes the failure path; at 0 it pays just
    // as Claim does.
    if (videoOpen())
        finishVideo(videoRemaining_ <= 0.0f);
}

void HostOverlay::claimVideo() {
    // Hiding the panel in finishVideo() makes this test fail afterwards, so a second press cannot
    // pay twice.
    if (videoOpen() && videoRemaining_ <= 0.0f)
        finishVideo(true);
}

void HostOverlay::finishVideo(bool watched) {
    video_->setActive(false);
    // The request is taken out of the member before anything is posted, so each request is settled
    // once. A moved-from optional still holds a value, which is why the reset follows.
    std::optional<VideoRequest> request = std::move(videoRequest_);
    videoRequest_.reset();
    if (!request)
        return;
    if (watched) {
        // A request may carry no reward, as for a video id that DesktopHost::rewardFor() does not
        // know; the video then ends without a message.
        if (request->reward)
            HostBridge::post(*request->reward);
        return;
    }
    if (request->failure)
        HostBridge::post(*request->failure);
    if (!request->failureToast.empty())
        Toasts::show(request->failureToast);
}

void HostOverlay::showBanner() {
    ++bannerRefreshes_;
    if (Text* t = bannerText_.get()) {
        // A refresh shows the next of a few banners, so the strip visibly changes.
        static const char* const kBanners[] = {"广告 · 工地机械展", "广告 · 安全帽八折",
                                               "广告 · 沙石运输"};
        // The counter was raised above, so a count of 1 picks the first banner, 3 the last and 4
        // the first again.
        t->setText(kBanners[(bannerRefreshes_ - 1) % 3]);
    }
    banner_->setActive(true);
}

void HostOverlay::showPrivacyPolicy(const std::string& text) {
    privacyLines_ = splitLines(text);
    // Keeps at least one line in the list, so a missing policy shows a notice and not an empty
    // frame.
    if (privacyLines_.empty())
        privacyLines_.push_back("（隐私政策缺失）");
    // Each opening starts at the top, wherever the last reading stopped.
    privacyOffset_ = 0;
    privacy_->setActive(true);
    refreshPrivacy();
}

void HostOverlay::scrollPrivacy(int lines) {
    // The last offset that still fills the page: with 10 lines more than fit, the offset runs from
    // 0 to 10. A text that fits gives 0 and cannot scroll.
    const int maxOffset = std::max(0, static_cast<int>(privacyLines_.size()) - kPrivacyLines);
    privacyOffset_ = std::clamp(privacyOffset_ + lines, 0, maxOffset);
    refreshPrivacy();
}

void HostOverlay::refreshPrivacy() {
    std::string shown;
    // Bounded by the number of lines, as a short text ends before the page does.
    const int end =
        std::min(static_cast<int>(privacyLines_.size()), privacyOffset_ + kPrivacyLines);
    for (int i = privacyOffset_; i < end; ++i) {
        shown += privacyLines_[i];
        shown += '\n';
    }
    if (Text* t = privacyBody_.get())
        t->setText(shown);
    // Has to be the same limit as in scrollPrivacy(), or Down would stay enabled at the end or go
    // dead before it.
    const int maxOffset = std::max(0, static_cast<int>(privacyLines_.size()) - kPrivacyLines);
    if (Button* b = privacyUp_.get())
        b->setInteractable(privacyOffset_ > 0);
    if (Button* b = privacyDown_.get())
        b->setInteractable(privacyOffset_ < maxOffset);
}

void HostOverlay::closePrivacy() {
    if (GameObject* g = privacy_.get())
        g->setActive(false);
}

void HostOverlay::showExitConfirm() {
    exitConfirm_->setActive(true);
}

void HostOverlay::confirmExit(bool yes) {
    exitConfirm_->setActive(false);
    if (!yes)
        return;
    Log::info("host: the player chose to quit");
    // The store is flushed before the quit is requested, so saving does not wait for the shutdown.
    Store::flush();
    if (Engine::exists())
        Engine::instance().requestQuit();
}

void HostOverlay::openBrowser(const std::string& helper, const std::string& url) {
    // A launcher is tied to one helper, so another helper needs a new one. Replacing it does not
    // stop a child still running, but its result is no longer reported.
    if (!browser_ || browser_->helper() != helper)
        browser_ = std::make_unique<BrowserLauncher>(helper);
    // Without this test open() would refuse the second press and the failure toast would appear
    // although the browser is on its way.
    if (browser_->running())
        return;  // the last press is still opening the browser
    if (!browser_->open(url))
        Toasts::show(kBrowserFailed);
}

// Shows queued toasts one after another, each for kShortSeconds. When one runs out and another
// waits, the text is exchanged in the same frame without hiding the panel; with an empty queue the
// panel is hidden.
void HostOverlay::updateToast(float dt) {
    if (toastLeft_ > 0.0f) {
        toastLeft_ -= dt;
        if (toastLeft_ > 0.0f)
            return;
    }
    if (std::optional<std::string> next = Toasts::next()) {
        toastText_->setText(*next);
        toast_->setActive(true);
        toastLeft_ = Toasts::kShortSeconds;
    } else if (toast_->activeSelf()) {
        toast_->setActive(false);
    }
}

void HostOverlay::update() {
    // Unscaled time keeps adverts and toasts running while the game's own time is slowed or
    // stopped.
    const float dt = Time::unscaledDeltaTime();
    updateToast(dt);
    if (interstitialOpen()) {
        interstitialLeft_ -= dt;
        if (interstitialLeft_ <= 0.0f)
            closeInterstitial();
        else if (Text* t = interstitialTimer_.get())
            t->setText(std::to_string(static_cast<int>(std::ceil(interstitialLeft_))) +
                       " 秒后关闭");
    }
    if (videoOpen() && videoRemaining_ > 0.0f) {
        // Held at 0 so the bar ends at exactly full. The refresh below still runs in the frame
        // that reaches 0 and swaps Close for Claim; after that the video stays open until it is
        // claimed, unlike the interstitial.
        videoRemaining_ = std::max(0.0f, videoRemaining_ - dt);
        refreshVideo();
    }
    if (privacy_->activeSelf()) {
        const float wheel = Input::getAxis("Mouse ScrollWheel");
        // A wheel step of 0.1 rounds to 1 and moves two lines, towards the start when positive.
        // Less than 0.05 rounds to 0 and leaves the page where it is.
        if (wheel != 0.0f)
            scrollPrivacy(-static_cast<int>(std::lround(wheel * 10.0f)) * 2);
    }
    // Polling each frame also reaps the ended helper. A success is taken here without a message.
    if (browser_ && browser_->poll() == BrowserLauncher::Status::Failed)
        Toasts::show(kBrowserFailed);
}

}  // namespace sw
