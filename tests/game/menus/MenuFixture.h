#pragma once
// The game's real menu scenes on a running engine: a memory store, a host that records its
// calls (and answers nothing by itself), input fed every frame, a calendar the test sets, and
// helpers to tap UI elements by path as a player does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputHooks.h"
#include "engine/input/Screen.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Toasts.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SaveFormats.h"
#include "game/menus/MainMenuScipt.h"
#include "game/menus/ShopManager.h"
#include "game/menus/SignManager.h"
#include "game/monetisation/AdsManager.h"
#include "game/scenes/GameScenes.h"

namespace menutest {

class RecordingHost : public sw::HostActivity {
public:
    explicit RecordingHost(std::vector<std::string>& calls) : calls_(calls) {}

protected:
    void onCall(std::string_view method) override {
        std::string c(method);
        if (method == kShowVideo)
            c += " " + std::to_string(ggtp());
        if (method == kShowadOfSkin)
            c += " " + std::to_string(skinID());
        calls_.push_back(c);
    }

private:
    std::vector<std::string>& calls_;
};

// Input and host messages at the start of every frame, as the app's platform hooks do.
struct Platform : sw::EngineHooks {
    void beginFrame() override {
        sw::Input::beginFrame();
        sw::HostBridge::deliver();
    }
};

inline void resetClassState() {
    using game::AdsManager;
    AdsManager::ggType = 0;
    AdsManager::moreType = 1;
    AdsManager::isGGShow = true;
    AdsManager::SignOpeningCount = AdsManager::ShopOpeningCount = 0;
    AdsManager::MissionOpeningCount = AdsManager::PasuedOpeningCount = 0;
    AdsManager::GameEndOpeningCount = 0;
    AdsManager::LevelPanelOpeningCount = -1;
    AdsManager::clock = nullptr;
    game::MainMenuScipt::isSplashShown = false;
    game::ShopManager::carSkinID = 0;
    game::ShopManager::wjjSkinID = 0;
    game::SignManager::today = &game::SaveFormats::today;
    sw::HostActivity::takeCalls();
    sw::HostBridge::clear();
    sw::Toasts::clear();
    sw::Input::reset();
    sw::EventSystem::current().reset();
}

struct MenuFixture : ::testing::Test {
    std::vector<std::string> calls;
    std::unique_ptr<sw::ScopedStore> store = freshStore();
    sw::ScopedHost host{std::make_unique<RecordingHost>(calls)};
    game::CivilDate date{2026, 12, 1};
    std::unique_ptr<sw::Engine> engine;
    Platform platform;

    // An empty store in place of the current one (a fresh install).
    static std::unique_ptr<sw::ScopedStore> freshStore() {
        return std::make_unique<sw::ScopedStore>(std::make_unique<sw::MemoryStore>());
    }
    void wipeStore() {
        store.reset();
        store = freshStore();
    }

    MenuFixture() {
        resetClassState();
        sw::Screen::setSize(1280, 720);
        sw::Camera::setScreenSize(1280, 720);
        game::SignManager::today = [this] { return date; };
    }
    ~MenuFixture() override {
        if (engine)
            engine->scenes().shutdown();
        engine.reset();
        resetClassState();
        sw::Screen::setSize(1280, 720);
        sw::Camera::setScreenSize(1280, 720);
    }

    // Starts the game in scene `index` (the real builders) with the host's advert mode and runs
    // its first frame. The splash is taken as shown unless a test wants to see it.
    void start(int index, int advertMode = 0, bool splash = false) {
        game::MainMenuScipt::isSplashShown = !splash;
        if (engine) {
            engine->scenes().shutdown();
            engine.reset();
        }
        engine = std::make_unique<sw::Engine>();
        engine->addHooks(&platform);
        game::GameScenes::registerAll(engine->scenes());
        engine->scenes().loadSceneNow(index);
        // The advert manager starts with mode 0 when it is made; the host's answer is taken as
        // given before the scene's components start.
        game::AdsManager::ggType = advertMode;
        frames(1);
    }
    // Loads scene `index` again, as a later visit does.
    void reload(int index) {
        engine->scenes().loadScene(index);
        frames(2);
    }
    void frames(int n) { engine->runFrames(n, 1.0f / 60.0f); }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    int sceneIndex() { return engine->scenes().activeScene()->buildIndex(); }

    sw::GameObject* find(const std::string& path) { return sw::GameObject::find(path); }
    bool shown(const std::string& path) { return find(path) != nullptr; }
    template <class T>
    T& component(const std::string& path) {
        sw::GameObject* g = find(path);
        EXPECT_NE(g, nullptr) << path;
        T* c = g ? g->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    // A tap at the centre of the active element at `path`: down, a frame, up, a frame.
    void tap(const std::string& path) {
        sw::GameObject* g = find(path);
        ASSERT_NE(g, nullptr) << "no active " << path;
        auto* rt = g->getComponent<sw::RectTransform>();
        ASSERT_NE(rt, nullptr) << path;
        int h = sw::Input::pointerDown(rt->screenCenter());
        frames(1);
        sw::Input::pointerUp(h);
        frames(1);
    }
    void back() {
        sw::Input::pressKey("Escape");
        frames(1);
        sw::Input::releaseKey("Escape");
        frames(1);
    }
    void hostSays(const std::string& object, const std::string& op, const std::string& arg = {}) {
        sw::HostBridge::post({object, op, arg});
        frames(1);
    }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    std::vector<std::string> toasts() { return sw::Toasts::takeShown(); }
    int money() { return sw::Store::readInt("coin1", 0); }
    std::string text(const std::string& key) { return sw::Store::readText(key); }
};

}  // namespace menutest
