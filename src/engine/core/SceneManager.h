#pragma once
// Scenes registered by build index and name as builder functions. A load asked during a frame
// happens at its end: the old scene's components are disabled, then destroyed, then the new
// scene is built and started. Objects moved to the persistent scene survive.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace sw {

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(registry_.size()); }
    bool hasScene(int buildIndex) const { return registry_.count(buildIndex) != 0; }

    // Deferred to the end of the frame; an unknown index or name is logged and ignored.
    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    bool hasPendingLoad() const { return pending_ >= 0; }
    // Performs a pending load now (the Engine calls this at the frame end).
    void applyPendingLoad();
    // Loads immediately; for start-up and tests outside a frame.
    void loadSceneNow(int buildIndex);

    Scene* activeScene() const { return active_.get(); }
    // Holds the objects kept across scene loads.
    Scene& persistentScene() { return *persistent_; }
    void dontDestroyOnLoad(GameObject& object);
    // Unloads everything (quit).
    void shutdown();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::map<int, Entry> registry_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    int pending_ = -1;
};

}  // namespace sw
