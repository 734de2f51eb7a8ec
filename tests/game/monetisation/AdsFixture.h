#pragma once
// A running engine with the persistent advert object made by CreateAD, a memory store, a host
// that records what it is asked (with the class-wide integers at the moment of the call) and a
// clock the test moves by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Toasts.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SaveFormats.h"
#include "game/levels/LevelManager.h"
#include "game/monetisation/AdsManager.h"
#include "game/monetisation/AdsSlot.h"
#include "game/monetisation/CreateAD.h"
#include "game/monetisation/FreeCoinsButton.h"

namespace adstest {

struct Call {
    std::string method;
    int ggtp;
    int skinID;
    bool operator==(const Call&) const = default;
};

class RecordingHost : public sw::HostActivity {
public:
    explicit RecordingHost(std::vector<Call>& calls) : calls_(calls) {}

protected:
    void onCall(std::string_view method) override {
        calls_.push_back({std::string(method), ggtp(), skinID()});
    }

private:
    std::vector<Call>& calls_;
};

// Puts every class-wide value of the advert code back to its program-start value.
inline void resetClassState() {
    using game::AdsManager;
    AdsManager::resetClassState();
    AdsManager::clock = nullptr;
    sw::HostActivity::setStaticInt("ggtp", 0);
    sw::HostActivity::setStaticInt("skinID", 0);
    sw::HostActivity::takeCalls();
    sw::HostBridge::clear();
    sw::Toasts::clear();
    game::LevelManager::times = 0.0f;
}

// Host messages are delivered at the start of a frame, as the app's platform hooks do.
struct DeliverHostMessages : sw::EngineHooks {
    void beginFrame() override { sw::HostBridge::deliver(); }
};

struct AdsFixture : ::testing::Test {
    // 2026-12-23 10:00:00 local.
    static constexpr int64_t kStart = 639'000'000'000'000'000LL;
    static constexpr int64_t kSecond = game::SaveFormats::kTicksPerSecond;

    std::vector<Call> calls;
    sw::ScopedStore store{std::make_unique<sw::MemoryStore>()};
    sw::ScopedHost host{std::make_unique<RecordingHost>(calls)};
    int64_t nowTicks = kStart;
    std::unique_ptr<sw::Engine> engine;
    DeliverHostMessages delivery;

    AdsFixture() {
        resetClassState();
        game::AdsManager::clock = [this] { return nowTicks; };
    }
    ~AdsFixture() override {
        engine.reset();
        resetClassState();
    }

    // Starts an engine with one scene that holds a CreateAD (and whatever `extra` adds), and
    // runs its first frame.
    void startGame(std::function<void(sw::Scene&)> extra = {}) {
        engine = std::make_unique<sw::Engine>();
        engine->addHooks(&delivery);
        engine->scenes().registerScene(0, "Scene", [extra](sw::Scene& s) {
            game::CreateAD::placeIn(s);
            if (extra)
                extra(s);
        });
        engine->scenes().loadSceneNow(0);
        engine->frame(1.0f / 60.0f);
    }
    game::AdsManager& ads() { return *game::AdsManager::instance(); }

    // A scene with the menu's free-coins button (countdown slot 0, money read-out 0) and a plain
    // coin button (slot 0 of the plain buttons), all lent through AdsSlot.
    void startWithCoinButtons() {
        startGame([](sw::Scene& s) {
            sw::GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<sw::RectTransform>();
            canvas.addComponent<sw::Canvas>();
            game::FreeCoinsButton::build(s, canvas, "FreeCoins", {1, 1}, {-110, -80});
            sw::GameObject& plain = s.createObject("PlainCoins", &canvas);
            plain.addComponent<sw::RectTransform>();
            plain.addComponent<sw::Button>();
            plain.addComponent<sw::Animator>();
            plain.addComponent<game::AdsSlot>(game::AdsSlot::Kind::CoinButton, 0);
        });
    }
    sw::GameObject& countdown() { return *find("Canvas/FreeCoins"); }
    sw::GameObject& plain() { return *find("Canvas/PlainCoins"); }
    std::string countdownText() { return countdown().child(0)->getComponent<sw::Text>()->text; }
    sw::Button& countdownButton() { return *countdown().child(1)->getComponent<sw::Button>(); }
    bool countdownAnimating() {
        return countdown().child(1)->getComponent<sw::Animator>()->enabled();
    }
    // Objects by path, active or not.
    sw::GameObject* find(const std::string& path) {
        sw::Scene& s = *engine->scenes().activeScene();
        const size_t slash = path.find('/');
        for (sw::GameObject* root : s.rootObjects())
            if (root->name() == path.substr(0, slash))
                return slash == std::string::npos ? root : root->child(path.substr(slash + 1));
        return nullptr;
    }
    void frame() { engine->frame(1.0f / 60.0f); }
    void runSeconds(float s) {
        engine->runFrames(static_cast<int>(s * 60.0f + 0.5f), 1.0f / 60.0f);
    }
    // A host message as the host would send it, delivered at the start of the next frame.
    void hostSays(const std::string& object, const std::string& op, const std::string& arg = {}) {
        sw::HostBridge::post({object, op, arg});
        engine->frame(1.0f / 60.0f);
    }
    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.method);
        return out;
    }
    int count(const std::string& method) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.method == method;
        return n;
    }
};

}  // namespace adstest
