/*
 * Keeps one active scene beside a persistent one that is live from construction. loadScene only
 * records a request; applyPendingLoad carries it out later, so the running scene is not torn down
 * beneath its own caller. Objects moved to the persistent scene survive the switch.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"

namespace sw {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    persistent_->start();
}

SceneManager::~SceneManager() {
    shutdown();
}

void SceneManager::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    registry_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::loadScene(int buildIndex) {
    if (!registry_.count(buildIndex)) {
        Log::error("loadScene: no scene with build index ", buildIndex);
        return;
    }
    // A later request replaces an earlier one, so only the last is loaded.
    pending_ = buildIndex;
}

void SceneManager::loadScene(const std::string& name) {
    for (auto& [index, entry] : registry_) {
        if (entry.name == name) {
            pending_ = index;
            return;
        }
    }
    Log::error("loadScene: no scene named '", name, "'");
}

void SceneManager::applyPendingLoad() {
    if (pending_ < 0)
        return;
    int index = pending_;
    // Cleared before loading, so a request made while the new scene builds or wakes is kept for
    // the next call.
    pending_ = -1;
    loadSceneNow(index);
}

void SceneManager::loadSceneNow(int buildIndex) {
    auto it = registry_.find(buildIndex);
    if (it == registry_.end()) {
        Log::error("loadScene: no scene with build index ", buildIndex);
        return;
    }
    if (active_) {
        active_->unload();
        active_.reset();
    }
    active_ = std::make_unique<Scene>(it->second.name, buildIndex);
    // The builder fills a scene that is not yet live, so its components wake only in start().
    it->second.builder(*active_);
    active_->start();
}

void SceneManager::dontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (&root.scene() == persistent_.get())
        return;
    root.scene().moveRootTo(root, *persistent_);
}

void SceneManager::shutdown() {
    pending_ = -1;
    if (active_) {
        active_->unload();
        active_.reset();
    }
    if (persistent_)
        persistent_->unload();
}

}  // namespace sw
