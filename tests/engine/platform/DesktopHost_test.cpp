// The desktop host: its answers, the advert overlays with their buttons, the privacy policy, the
// browser and the exit confirmation, on the overlay canvas of the persistent scene.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/HostOverlay.h"
#include "engine/platform/Toasts.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Stands for every receiver of the host's messages: records "object.operation argument".
std::vector<std::string>* received = nullptr;
class Receiver : public sw::Component {
public:
    // The component finds its routes by the name of the object it sits on, so one class can play
    // all receivers. An object whose name is not in kRoutes gets no operations at all.
    void awake() override {
        for (const sw::HostRoute& r : sw::HostBridge::kRoutes)
            if (r.object == gameObject().name()) {
                const std::string name = std::string(r.object) + "." + std::string(r.operation);
                // The closure owns a copy of the name because it runs long after this loop has
                // ended. It writes through the global pointer, so received must point to a live
                // vector whenever messages are delivered.
                defineOperation(std::string(r.operation), [name](const std::string& a) {
                    received->push_back(a.empty() ? name : name + " " + a);
                });
            }
    }
};

// A store that notes whether it was made durable.
class FlushNotingStore : public sw::MemoryStore {
public:
    // Points into the fixture, which must outlive the store.
    bool* flushed;
    explicit FlushNotingStore(bool* f) : flushed(f) {}
    void flush() override { *flushed = true; }
};

// Messages from the host wait in the bridge until this hook runs, so a test has to run a frame
// before it looks at got.
struct Deliver : sw::EngineHooks {
    void beginFrame() override { sw::HostBridge::deliver(); }
};

// The order of the members matters, as they are destroyed from last to first: the host goes before
// the engine whose scenes it uses, and the store before the flag it writes to.
struct Desktop : ::testing::Test {
    std::vector<std::string> got;
    bool flushed = false;
    sw::ScopedStore store{std::make_unique<FlushNotingStore>(&flushed)};
    sw::Engine engine;
    Deliver deliver;
    std::unique_ptr<sw::ScopedHost> host;

    // The bridge, the toasts and the recorded calls are shared by the whole process, so each test
    // first drops what an earlier one may have left there.
    Desktop() {
        received = &got;
        sw::HostBridge::clear();
        sw::Toasts::clear();
        sw::HostActivity::takeCalls();
        engine.addHooks(&deliver);
        // The builder runs again whenever scene 0 is loaded, and the new receivers go on recording
        // into the same list.
        engine.scenes().registerScene(0, "Receivers", [](sw::Scene& s) {
            for (const char* name : {"AdsManager", "ShopManager", "SignManager", "ModeSelection",
                                     "LevelSelectionScript", "UIManager"})
                s.createObject(name).addComponent<Receiver>();
        });
        engine.scenes().loadSceneNow(0);
    }
    ~Desktop() override {
        // The hook is a member declared after the engine and so dies first; the engine must let go
        // of it before that.
        engine.removeHooks(&deliver);
        host.reset();
        sw::HostBridge::clear();
        sw::Toasts::clear();
        // These integers are static and would otherwise carry over into the next test.
        sw::HostActivity::setStaticInt("ggtp", 0);
        sw::HostActivity::setStaticInt("skinID", 0);
        received = nullptr;
    }
    // The new ScopedHost is built before the assignment destroys the old one, so a test that
    // installs a second host calls host.reset() first to keep the two from overlapping. Settings
    // without a privacy policy get 40 numbered lines.
    void install(sw::DesktopHostSettings s = {}) {
        s.privacyPolicy = s.privacyPolicy.empty() ? lines(40) : s.privacyPolicy;
        host = std::make_unique<sw::ScopedHost>(
            std::make_unique<sw::DesktopHost>(engine.scenes(), std::move(s)));
    }
    static sw::DesktopHostSettings with(const std::function<void(sw::DesktopHostSettings&)>& f) {
        sw::DesktopHostSettings s;
        f(s);
        return s;
    }
    static std::string lines(int n) {
        std::string t;
        for (int i = 1; i <= n; ++i)
            t += "line " + std::to_string(i) + "\n";
        return t;
    }
    // The cast is unchecked: it holds only while the host put in place by install() is the current
    // one.
    sw::HostOverlay& overlay() {
        return *static_cast<sw::DesktopHost*>(sw::HostActivity::current())->overlay();
    }
    sw::GameObject* ui(const std::string& path) { return sw::GameObject::find(path); }
    // Invokes the button's event directly, with no pointer or raycast involved. A failed ASSERT_NE
    // leaves only this helper, and the calling test carries on.
    void click(const std::string& path) {
        sw::GameObject* g = ui(path);
        ASSERT_NE(g, nullptr) << path << " is not shown";
        g->getComponent<sw::Button>()->onClick.invoke();
    }
    void frame() { engine.frame(1.0f / 60.0f); }
    // Turns seconds into frames at 60 per second. Adding one half rounds to the nearest frame, so
    // that a product such as 173.99 becomes 174 and is not cut to 173.
    void seconds(float s) { engine.runFrames(static_cast<int>(s * 60 + 0.5f)); }
    // The id has to be set before the call, because the method takes no argument and reads it from
    // the static integer.
    void video(int id) {
        sw::HostActivity::setStaticInt("ggtp", id);
        sw::HostActivity::call(sw::HostActivity::kShowVideo);
        frame();
    }
};

// One question brings two answers: the advert mode as it was set, then 0 or 1 for whether an
// address for other games is configured.
TEST_F(Desktop, AnswersTheAdvertModeAndWhetherThereIsAPageOfOtherGames) {
    install(with([](sw::DesktopHostSettings& s) { s.adsMode = 3; }));
    sw::HostActivity::call(sw::HostActivity::kGetGGType);
    frame();
    EXPECT_EQ(got,
              (std::vector<std::string>{"AdsManager.setGGType 3", "AdsManager.setMoreType 0"}));
    got.clear();
    host.reset();
    install(with([](sw::DesktopHostSettings& s) {
        s.adsMode = 0;
        s.moreGamesUrl = "https://example.org/games";
    }));
    sw::HostActivity::call(sw::HostActivity::kGetGGType);
    frame();
    EXPECT_EQ(got,
              (std::vector<std::string>{"AdsManager.setGGType 0", "AdsManager.setMoreType 1"}));
}

TEST_F(Desktop, AWatchedVideoPaysItsRewardAnEarlyCloseReportsTheId) {
    install(with([](sw::DesktopHostSettings& s) { s.videoSeconds = 5.0f; }));
    struct Case {
        int id;
        const char* reward;  // the message a claim sends (empty: none)
    };
    // Ids 1 to 7 each have a message of their own, spread over several objects. Id 9 shows that a
    // video without a reward message can still be claimed and closes, but sends nothing.
    const Case cases[] = {{1, "AdsManager.addCoinsHandler"},
                          {2, "AdsManager.addCoinsUnLimitedHandler"},
                          {3, "SignManager.doubleSignClickHandler"},
                          {4, "ModeSelection.UnLockClickHandler"},
                          {5, "LevelSelectionScript.UnLockClickHandler"},
                          {6, "AdsManager.addTimeHandler"},
                          {7, "UIManager.getDoubleMoney"},
                          {9, ""}};
    // All cases share one host, so each half must end with the video closed; an advert still open
    // would keep the next one from showing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Watched to the end: the close button gives way to the claim button.
        got.clear();
        video(c.id);
        ASSERT_TRUE(overlay().videoOpen());
        EXPECT_NE(ui("HostOverlay/Video/Close"), nullptr);
        EXPECT_EQ(ui("HostOverlay/Video/Claim"), nullptr);
        // One frame has run in video() and 270 more run here, which leaves a little under half a
        // second of the five. The countdown shows that as 1, not 0.
        seconds(4.5f);
        EXPECT_EQ(ui("HostOverlay/Video/Countdown")->getComponent<sw::Text>()->text, "1 秒");
        seconds(1.0f);
        EXPECT_EQ(ui("HostOverlay/Video/Close"), nullptr);
        click("HostOverlay/Video/Claim");
        frame();
        EXPECT_FALSE(overlay().videoOpen());
        // An empty reward string starts with its terminating zero, which picks the empty list.
        EXPECT_EQ(got, *c.reward ? std::vector<std::string>{c.reward} : std::vector<std::string>{});

        // Closed early: the failure, with the id.
        got.clear();
        video(c.id);
        seconds(3.0f);
        // If this call closed the video, the click on the next line would find no button; if it
        // paid, the reward would turn up in got.
        overlay().claimVideo();  // no claim before the end
        click("HostOverlay/Video/Close");
        frame();
        EXPECT_FALSE(overlay().videoOpen());
        // The failure goes to AdsManager whichever object the reward belongs to: closing video 3
        // early gives "AdsManager.setToast 3", although its reward is for SignManager.
        EXPECT_EQ(got, std::vector<std::string>{"AdsManager.setToast " + std::to_string(c.id)});
    }
}

TEST_F(Desktop, VideosAndInterstitialsRunOnRealTimeAndFreezeNothing) {
    install(with([](sw::DesktopHostSettings& s) {
        s.interstitialSeconds = 3.0f;
        s.videoSeconds = 5.0f;
    }));
    // With a time scale of 0, a countdown on scaled time would never end and the claim button
    // would never appear.
    sw::Time::setTimeScale(0.0f);  // the extra-time video is asked for with the game paused
    video(6);
    seconds(5.5f);
    EXPECT_NE(ui("HostOverlay/Video/Claim"), nullptr);
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);  // the host leaves the time scale to the game
    click("HostOverlay/Video/Claim");
    // The time scale is static, so it is put back before the next part compares it with 1.
    sw::Time::setTimeScale(1.0f);

    sw::HostActivity::call(sw::HostActivity::kShowad);
    // The interstitial is up as soon as the call returns, with no frame in between.
    EXPECT_TRUE(overlay().interstitialOpen());
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);
    // A second advert while one is open is not stacked on it.
    video(1);
    EXPECT_FALSE(overlay().videoOpen());
    // video(1) has already run one frame. With 174 more the interstitial has been open for about
    // 2.92 of its 3 seconds; the 12 frames after that bring it to about 3.12 and it closes by
    // itself.
    seconds(2.9f);
    EXPECT_TRUE(overlay().interstitialOpen());
    seconds(0.2f);
    EXPECT_FALSE(overlay().interstitialOpen());
    sw::HostActivity::call(sw::HostActivity::kShowad);
    click("HostOverlay/Interstitial/Close");
    EXPECT_FALSE(overlay().interstitialOpen());
}

TEST_F(Desktop, SkinVideoPaysTheSkinIndex) {
    install();
    // The skin video reads its index from here, not from "ggtp". The value stays 6 for the second
    // showing as well.
    sw::HostActivity::setStaticInt("skinID", 6);
    sw::HostActivity::call(sw::HostActivity::kShowadOfSkin);
    // Long enough for a video of the default length to reach its end.
    seconds(5.5f);
    click("HostOverlay/Video/Claim");
    frame();
    EXPECT_EQ(got, std::vector<std::string>{"ShopManager.haveSkinByGGHandler 6"});
    got.clear();
    sw::HostActivity::call(sw::HostActivity::kShowadOfSkin);
    frame();
    click("HostOverlay/Video/Close");
    frame();
    EXPECT_TRUE(got.empty());  // the protocol has no failure message for skins
    EXPECT_EQ(sw::Toasts::takeShown(), std::vector<std::string>{"视频未看完，未获得皮肤"});
}

TEST_F(Desktop, BannerSitsAtTheBottomAndTakesNoPointer) {
    install();
    sw::HostActivity::call(sw::HostActivity::kShowBanner1);
    frame();
    sw::GameObject* banner = ui("HostOverlay/Banner");
    ASSERT_NE(banner, nullptr);
    sw::Vector3 c[4];
    // The checks below read corner 0 as bottom left, 1 as top left and 2 as top right.
    banner->getComponent<sw::RectTransform>()->getWorldCorners(c);
    // On this canvas the banner's top must stay under 86.4 px, and its sides between 384 and 896
    // px.
    const float w = 1280.0f, h = 720.0f;
    EXPECT_NEAR(c[0].y, 6.0f, 1.0f);  // bottom edge, screen y up
    EXPECT_LT(c[1].y, 0.12f * h);
    // Between the steering buttons (left ~380 px) and the pedals (right from ~900 px).
    EXPECT_GT(c[0].x, 0.3f * w);
    EXPECT_LT(c[2].x, 0.7f * w);
    // Nothing may be hit low in the middle of the screen, so that the banner does not swallow
    // input meant for the game.
    EXPECT_EQ(sw::EventSystem::current().raycast({w / 2, 30}), nullptr);
    // This is a copy, taken before the second call, which changes the text of the banner at once.
    const std::string first = ui("HostOverlay/Banner/Text")->getComponent<sw::Text>()->text;
    sw::HostActivity::call(sw::HostActivity::kShowBanner1);
    EXPECT_NE(ui("HostOverlay/Banner/Text")->getComponent<sw::Text>()->text, first);
}

TEST_F(Desktop, PrivacyPolicyScrollsWithinItsText) {
    install(with([](sw::DesktopHostSettings& s) { s.privacyPolicy = Desktop::lines(30); }));
    sw::HostActivity::call(sw::HostActivity::kYszc);
    frame();
    // Looks the text up afresh each time, so it also holds if a scroll step rebuilds the panel.
    auto body = [&] { return ui("HostOverlay/Privacy/Body")->getComponent<sw::Text>()->text; };
    EXPECT_TRUE(body().starts_with("line 1\nline 2\n"));
    EXPECT_FALSE(ui("HostOverlay/Privacy/Up")->getComponent<sw::Button>()->interactable());
    click("HostOverlay/Privacy/Down");
    EXPECT_TRUE(body().starts_with("line 6\n"));
    for (int i = 0; i < 10; ++i)
        click("HostOverlay/Privacy/Down");
    // 30 lines, 14 on screen: the last page starts at line 17 and ends with the text.
    EXPECT_TRUE(body().starts_with("line 17\n"));
    EXPECT_TRUE(body().ends_with("line 30\n"));
    EXPECT_FALSE(ui("HostOverlay/Privacy/Down")->getComponent<sw::Button>()->interactable());
    // The step back counts from the clamped position, 17 - 5 = 12, and not from where the eleven
    // steps down would have led without the limit.
    click("HostOverlay/Privacy/Up");
    EXPECT_TRUE(body().starts_with("line 12\n"));
    click("HostOverlay/Privacy/Close");
    EXPECT_EQ(ui("HostOverlay/Privacy"), nullptr);
}

// Answering No must leave both flags untouched and allow the question to be asked again. Only Yes
// requests the quit, and by then the store must have been flushed.
TEST_F(Desktop, ExitAsksFirstAndQuitsWithTheSavesFlushed) {
    install();
    sw::HostActivity::call(sw::HostActivity::kExitGame);
    click("HostOverlay/ExitConfirm/No");
    EXPECT_EQ(ui("HostOverlay/ExitConfirm"), nullptr);
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_FALSE(flushed);
    sw::HostActivity::call(sw::HostActivity::kExitGame);
    click("HostOverlay/ExitConfirm/Yes");
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(flushed);
}

// Runs frames until the host shows a toast (the helper ends on its own time) or 10 s pass.
std::vector<std::string> toastsWithin(Desktop& t, std::chrono::milliseconds limit) {
    // The limit is measured on a real clock, since the helper is a separate process that takes no
    // notice of the engine's simulated frames.
    const auto until = std::chrono::steady_clock::now() + limit;
    std::vector<std::string> shown;
    // Returns with the first toast. When none comes, the whole limit passes and the result is
    // empty.
    while (shown.empty() && std::chrono::steady_clock::now() < until) {
        t.frame();
        shown = sw::Toasts::takeShown();
        // Gives the helper real time to run; without the pause the loop would only spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return shown;
}

TEST_F(Desktop, OtherGamesOpenInTheBrowserAndAFailureIsAToast) {
    struct Case {
        const char* helper;
        const char* url;
        bool fails;
    };
    const Case cases[] = {
        {"true", "https://example.org/games", false},
        {"false", "https://example.org/games", true},  // starts, then reports failure
        {"sitework-no-such-browser", "https://example.org/games", true},
        {"true", "https://example.org/a b", true},  // refused before any helper runs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.helper) + " " + c.url);
        host.reset();
        sw::Toasts::clear();
        sw::DesktopHostSettings s;
        s.browser = c.helper;
        s.moreGamesUrl = c.url;
        install(s);
        sw::HostActivity::call(sw::HostActivity::kMoreGame);
        // Success shows only as silence, so it costs the full 300 ms. A failure may take up to 10
        // s on a slow machine but returns as soon as its toast is there.
        const auto shown = toastsWithin(
            *this, c.fails ? std::chrono::milliseconds(10000) : std::chrono::milliseconds(300));
        EXPECT_EQ(shown, c.fails ? std::vector<std::string>{"无法打开浏览器"}
                                 : std::vector<std::string>{});
    }
    host.reset();
    // The default settings have no address for other games, and the toast for that comes straight
    // from the call, without a frame.
    install();
    sw::HostActivity::call(sw::HostActivity::kMoreGame);
    EXPECT_EQ(sw::Toasts::takeShown(), std::vector<std::string>{"暂无更多游戏"});
}

TEST_F(Desktop, ToastsShowOneAfterAnotherOverEveryScene) {
    install();
    sw::Toasts::show("one");
    sw::Toasts::show("two");
    frame();
    // Gives an empty string when no toast object exists, so the last check needs no case of its
    // own.
    auto shown = [&] {
        sw::GameObject* t = ui("HostOverlay/Toast/Text");
        return t ? t->getComponent<sw::Text>()->text : std::string();
    };
    EXPECT_EQ(shown(), "one");
    engine.scenes().loadScene(0);  // a scene load does not take the overlay with it
    // The first toast is still up after about 1.52 s and has been replaced by about 2.52 s. Two
    // seconds later the second is gone too.
    seconds(1.5f);
    EXPECT_EQ(shown(), "one");
    seconds(1.0f);
    EXPECT_EQ(shown(), "two");
    seconds(2.0f);
    EXPECT_EQ(shown(), "");
}

TEST(BrowserAddress, OnlyPlainHttpAddressesAreHandedOn) {
    for (const char* ok : {"https://example.org", "http://example.org/a?b=c&d=e#f"})
        EXPECT_TRUE(sw::BrowserLauncher::isSafeUrl(ok)) << ok;
    // Refused are missing or other schemes, a leading dash, an empty host name, spaces and line
    // breaks, quotes, backticks, backslashes and letters outside ASCII.
    for (const char* bad :
         {"", "example.org", "file:///etc/passwd", "javascript:alert(1)", "-https://x", "https://",
          "https:///x", "https://a b", "https://a\nb", "https://a\"b", "https://a'b",
          "https://a`b`", "https://a\\b", "https://ä.org"})
        EXPECT_FALSE(sw::BrowserLauncher::isSafeUrl(bad)) << bad;
}

}  // namespace
