#pragma once
// The whole game in the test process, headless, wired as the app wires it: input and host
// messages at the start of each frame, the real scenes, and a store the test chooses.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/Font.h"
#include "game/core/SaveKeys.h"
#include "game/scenes/GameScenes.h"

namespace reliability {

inline long envLong(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Resident memory of this process in KiB.
inline long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class GameInProcess {
public:
    explicit GameInProcess(
        std::unique_ptr<sw::KeyValueStore> store = std::make_unique<sw::MemoryStore>())
        : store_(std::move(store)) {
        std::string error;
        fontOk_ = sw::Font::loadDefault(&error);
        EXPECT_TRUE(fontOk_) << error;
        sw::Screen::setSize(1280, 720);
        sw::Camera::setScreenSize(1280, 720);
        engine_.addHooks(&hooks_);
        game::GameScenes::registerAll(engine_.scenes());
        sw::HostBridge::clear();
    }
    ~GameInProcess() {
        engine_.removeHooks(&hooks_);
        engine_.scenes().shutdown();
        sw::HostBridge::clear();
    }

    // Loads a scene by build index; level > 0 saves "levelno" first, as the menus do.
    void load(int scene, int level = 0) {
        if (level > 0)
            game::SaveKeys::levelno.write(level);
        engine_.scenes().loadSceneNow(scene);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine_.frame(dt);
    }
    sw::Engine& engine() { return engine_; }
    sw::Scene& scene() { return *engine_.scenes().activeScene(); }

private:
    struct Hooks : sw::EngineHooks {
        void beginFrame() override {
            sw::Input::beginFrame(sw::Time::unscaledDeltaTime());
            sw::HostBridge::deliver();
        }
    };
    sw::ScopedStore store_;
    bool fontOk_ = false;
    sw::Engine engine_;
    Hooks hooks_;
};

}  // namespace reliability
