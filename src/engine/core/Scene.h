#pragma once
// One loaded scene: owns its game objects (in creation order), their components and its
// systems. Structural changes asked while iterating (destroy) are deferred to the frame end.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneSystem.h"

namespace sw {

class Scene;
// Builds a copy of a template object (a prefab) in the given scene and returns its root.
using Prefab = std::function<GameObject&(Scene&)>;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // True once the scene has been started (components created from then on wake at once).
    bool isLive() const { return live_; }

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);

    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Lookups; find() takes a name or a '/' path and sees active objects only.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Deferred destruction (end of frame), optionally after a delay in game seconds.
    void destroy(GameObject& object, float delaySeconds = 0.0f);
    void destroy(Component& component);

    template <class T>
    T& system();
    template <class T>
    T* findSystem() const;
    const std::vector<SceneSystem*>& systems() const { return systemOrder_; }

    // Frame steps, called by the Engine in its frame order.
    void start();
    void runFixedUpdate();
    void runSystemsFixedStep(float dt);
    void runStarts();
    void runUpdate();
    void runLateUpdate();
    void runSystemsAfterLateUpdate();
    void runGUI();
    void flushDestroys();
    // Disables every component, then destroys all (scene unload).
    void unload();

    // Moves a root object (with its subtree) into another scene (objects kept across loads).
    void moveRootTo(GameObject& root, Scene& target);

    // Called by GameObject/Component internals.
    void componentAdded(Component& c);
    void refreshComponent(Component& c, bool objectDeactivated = false);

private:
    friend class GameObject;
    void destroyNow(GameObject& object);
    void collectSubtree(GameObject& object, std::vector<GameObject*>& out);
    template <class F>
    void forEachLiveComponent(unsigned char hook, F&& f);
    // The objects without a parent, in creation order.
    const std::vector<GameObject*>& roots() const;

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t objectsGen_ = 0;  // grows whenever objects_ changes
    mutable std::vector<GameObject*> roots_;
    mutable uint64_t rootsObjectsGen_ = ~uint64_t{0};
    mutable uint64_t rootsHierarchyGen_ = ~uint64_t{0};
    std::vector<Component*> components_;  // update order (creation order)
    uint64_t componentsGen_ = 0;          // grows whenever components_ changes
    // Per per-frame hook (update, fixed update, late update, GUI): the components to call.
    struct HookList {
        std::vector<Component*> list;
        uint64_t generation = ~uint64_t{0};
    };
    HookList hookLists_[4];
    std::vector<Component*> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
};

template <class T>
T& Scene::system() {
    auto it = systems_.find(typeid(T));
    if (it != systems_.end())
        return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systems_.emplace(typeid(T), std::move(sys));
    systemOrder_.push_back(&ref);
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->order() < b->order(); });
    return ref;
}

template <class T>
T* Scene::findSystem() const {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy()))
            continue;
        if (T* t = o->getComponent<T>())
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy()))
            continue;
        for (T* t : o->getComponents<T>())
            out.push_back(t);
    }
    return out;
}

}  // namespace sw
