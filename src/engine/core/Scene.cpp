/*
 * Takes components through their life: refreshComponent compares the state a component should have
 * with the one it was last told, and sends awake, enable or disable; runStarts later gives the one
 * start call. The per-frame passes reach only components that are started and enabled. Destroy
 * calls just flag and queue, and flushDestroys runs the last callbacks and frees the memory, so
 * raw pointers held by a running pass stay usable. Game objects own the components, while the
 * scene's lists only point at them, and generation counters tell cached lists when to rebuild.
 */
#include "engine/core/Scene.h"

#include <bit>
#include <cassert>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sw {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // A scene that was never started has woken nothing, so it skips the unload callbacks and only
    // frees its objects.
    if (live_)
        unload();
    // Objects before systems: component destructors may still talk to their system.
    components_.clear();
    pendingStart_.clear();
    objects_.clear();
    systemOrder_.clear();
    systems_.clear();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    ++objectsGen_;
    // Refers to the heap object, not the vector slot, so it stays valid when objects_ grows.
    GameObject& go = *objects_.back();
    if (parent) {
        assert(&parent->scene() == this);
        go.transform().setParent(&parent->transform(), false);
    }
    return go;
}

GameObject& Scene::instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    GameObject& root = prefab(*this);
    if (parent)
        root.transform().setParent(parent, false);
    // The pose is written after parenting, so it replaces whatever pose the prefab or the new
    // parent gave the root.
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    return root;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->isDestroyed())
            out.push_back(o.get());
    return out;
}

// A plain name matches an object at any depth, the first created winning. A path must begin at a
// root: "A/B/C" looks for a root "A" and asks its transform for "B/C". Roots that share the name
// are tried in turn until one leads to an active object.
GameObject* Scene::find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : objects_)
            if (!o->isDestroyed() && o->name() == nameOrPath && o->activeInHierarchy())
                return o.get();
        return nullptr;
    }
    std::string_view head = nameOrPath.substr(0, slash);
    for (GameObject* o : roots()) {
        if (o->isDestroyed() || o->name() != head)
            continue;
        if (Transform* t = o->transform().find(nameOrPath.substr(slash + 1)))
            if (t->gameObject().activeInHierarchy())
                return &t->gameObject();
    }
    return nullptr;
}

// Rebuilds the cache when either counter has moved. The hierarchy counter is shared by all scenes,
// so reparenting elsewhere also causes a rebuild, which costs time but changes nothing. Objects
// flagged for destruction stay in the list, so callers must filter them.
const std::vector<GameObject*>& Scene::roots() const {
    // Paths are looked up every frame by scripts and the autoplayer; the roots are a few dozen
    // of the site's thousands of objects and change only with the hierarchy.
    if (rootsObjectsGen_ != objectsGen_ || rootsHierarchyGen_ != Transform::hierarchyChanges()) {
        roots_.clear();
        for (auto& o : objects_)
            if (!o->transform().parent())
                roots_.push_back(o.get());
        rootsObjectsGen_ = objectsGen_;
        rootsHierarchyGen_ = Transform::hierarchyChanges();
    }
    return roots_;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->isDestroyed() && o->tag() == tag && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->isDestroyed() && o->tag() == tag && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

void Scene::componentAdded(Component& c) {
    components_.push_back(&c);
    ++componentsGen_;
    // Before start() the component is only listed; start() wakes it later, when the whole scene
    // has been built.
    if (live_)
        refreshComponent(c);
}

// Safe to call repeatedly: enabledNotified_ remembers the last state reported, so a callback goes
// out only on a change. Awake runs once, on the first refresh with an active object, even if the
// component itself is disabled. Disabling just the component leaves its routines running.
void Scene::refreshComponent(Component& c, bool objectDeactivated) {
    if (!live_ || unloading_ || c.isDestroyed())
        return;
    GameObject& go = c.gameObject();
    bool active = go.activeInHierarchy();
    if (active && !c.awoken_) {
        c.awoken_ = true;
        c.awake();
        // Awake can destroy the component or deactivate its object, so both are read again before
        // enabling.
        if (c.isDestroyed())
            return;
        active = go.activeInHierarchy();
    }
    bool want = active && c.enabled_ && c.awoken_;
    if (want && !c.enabledNotified_) {
        // Set before onEnable, so a nested refresh from inside the callback does not report the
        // same change twice.
        c.enabledNotified_ = true;
        if (!c.started_)
            pendingStart_.push_back(&c);
        c.onEnable();
    } else if (!want && c.enabledNotified_) {
        c.enabledNotified_ = false;
        c.onDisable();
        // Routines belong to an active object: deactivating the object ends them.
        if (objectDeactivated || !active)
            c.stopAllRoutines();
    }
}

void Scene::start() {
    assert(!live_);
    live_ = true;
    // Components added while waking are refreshed by componentAdded, since live_ is already true;
    // the count taken here keeps them out of this loop. The second bound covers a list that
    // shrinks meanwhile.
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i)
        refreshComponent(*components_[i]);
}

void Scene::runStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        // Start callbacks may enable further components, which land in the emptied queue and are
        // started by the next round of the outer loop.
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // A component disabled before its start is dropped here and queued again when enabled.
            // One switched off and on again is queued twice, and started_ stops the second call.
            if (c->isDestroyed() || c->started_ || !c->enabledNotified_)
                continue;
            c->started_ = true;
            c->start();
        }
    }
}

template <class F>
void Scene::forEachLiveComponent(unsigned char hook, F&& f) {
    // The components that may implement the hook, in scene order: made again when components
    // come, go or turn out to keep the base's empty hook. Components created during the pass
    // start next frame; destroyed ones are skipped at once (they are freed at the frame's end).
    HookList& h = hookLists_[std::countr_zero(unsigned(hook))];
    // The hook is a single bit whose position picks the list: 4 has two trailing zeros and so uses
    // hookLists_[2].
    if (h.generation != componentsGen_) {
        h.list.clear();
        for (Component* c : components_)
            if (!(c->idleHooks_ & hook))
                h.list.push_back(c);
        h.generation = componentsGen_;
    }
    bool idleFound = false;
    const size_t n = h.list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = h.list[i];
        if (c->idleHooks_ & hook) {
            idleFound = true;
        } else if (c->started_ && c->enabledNotified_ && !c->isDestroyed()) {
            f(*c);
            // The call itself can set the idle bit, so it is tested again afterwards.
            idleFound = idleFound || (c->idleHooks_ & hook);
        }
    }
    if (idleFound)
        h.generation = ~uint64_t{0};
}

void Scene::runFixedUpdate() {
    forEachLiveComponent(Component::kFixedUpdateHook, [](Component& c) { c.fixedUpdate(); });
}

void Scene::runSystemsFixedStep(float dt) {
    // Iterates over a copy because a step may call system<T>(), which inserts into systemOrder_
    // and sorts it again. A system added that way first runs in the next pass.
    std::vector<SceneSystem*> systems = systemOrder_;
    for (SceneSystem* s : systems)
        s->fixedStep(dt);
}

void Scene::runUpdate() {
    forEachLiveComponent(Component::kUpdateHook, [](Component& c) { c.update(); });
}

void Scene::runLateUpdate() {
    forEachLiveComponent(Component::kLateUpdateHook, [](Component& c) { c.lateUpdate(); });
}

void Scene::runSystemsAfterLateUpdate() {
    std::vector<SceneSystem*> systems = systemOrder_;
    for (SceneSystem* s : systems)
        s->afterLateUpdate();
}

void Scene::runGUI() {
    forEachLiveComponent(Component::kGuiHook, [](Component& c) { c.onGUI(); });
}

// Lists parents before their children, an order destroyNow relies on when it walks the list
// backwards.
void Scene::collectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* t : object.transform().children())
        collectSubtree(t->gameObject(), out);
}

void Scene::destroy(GameObject& object, float delaySeconds) {
    assert(&object.scene() == this);
    if (object.isDestroyed())
        return;
    if (delaySeconds > 0.0f) {
        // Nothing is flagged yet, so the object stays visible to lookups until it is due. With a
        // delay of 2 at game time 10 it is destroyed by the first flush at time 12 or later.
        delayedDestroys_.push_back({Ref<GameObject>(object), Time::time() + delaySeconds});
        return;
    }
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    // The whole subtree is flagged at once so lookups and passes skip it, but only its top is
    // queued, as destroyNow collects the subtree again.
    for (GameObject* g : subtree) {
        g->destroyRequested_ = true;
        for (auto& c : g->components_)
            c->destroyRequested_ = true;
    }
    pendingDestroyObjects_.push_back(Ref<GameObject>(object));
}

void Scene::destroy(Component& component) {
    if (component.isDestroyed())
        return;
    component.destroyRequested_ = true;
    pendingDestroyComponents_.push_back(Ref<Component>(component));
}

void Scene::flushDestroys() {
    double now = Time::time();
    for (size_t i = 0; i < delayedDestroys_.size();) {
        GameObject* g = delayedDestroys_[i].object.get();
        if (!g || g->isDestroyed() || delayedDestroys_[i].at <= now) {
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            // Now due, the object goes through destroy() without a delay and is queued for the
            // loop below, in this same flush.
            if (g && !g->isDestroyed())
                destroy(*g);
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(pendingDestroyComponents_);
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c)
                continue;
            GameObject& go = c->gameObject();
            if (c->enabledNotified_) {
                c->enabledNotified_ = false;
                c->onDisable();
            }
            if (c->awoken_)
                c->onDestroy();
            c->stopAllRoutines();
            c->cancelInvoke();
            std::erase(components_, c);
            // The hook lists also hold this raw pointer; the new generation makes them rebuild
            // before the next pass reads them.
            ++componentsGen_;
            std::erase(pendingStart_, c);
            // Removes the owning pointer, so it must follow the removal of the raw ones above.
            std::erase_if(go.components_, [c](auto& p) { return p.get() == c; });
            go.componentsChanged();
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(pendingDestroyObjects_);
        for (auto& ref : objs)
            if (GameObject* g = ref.get())
                destroyNow(*g);
    }
}

// Works in stages over the whole subtree: every component is disabled before the first onDestroy,
// and systems hear of each object while it still exists. Memory is freed only after that.
void Scene::destroyNow(GameObject& object) {
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    std::vector<Component*> comps;
    for (GameObject* g : subtree)
        for (auto& c : g->components_)
            comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->onDisable();
        }
    }
    for (Component* c : comps) {
        if (c->awoken_)
            c->onDestroy();
        c->stopAllRoutines();
        c->cancelInvoke();
    }
    for (GameObject* g : subtree)
        for (SceneSystem* s : systemOrder_)
            s->onObjectDestroyed(*g);
    // The parent outlives this subtree, so it must drop its child link before the object is freed.
    if (Transform* p = object.transform().parent())
        p->detachChild(&object.transform());
    object.transform().parent_ = nullptr;

    std::unordered_set<const Component*> deadComps(comps.begin(), comps.end());
    std::erase_if(components_, [&](Component* c) { return deadComps.count(c) != 0; });
    ++componentsGen_;
    std::erase_if(pendingStart_, [&](Component* c) { return deadComps.count(c) != 0; });
    std::unordered_set<const GameObject*> dead(subtree.begin(), subtree.end());
    // Free children before parents so no transform points at a freed parent meanwhile.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        (*it)->components_.clear();
        (*it)->componentsChanged();
    }
    std::erase_if(objects_, [&](auto& o) { return dead.count(o.get()) != 0; });
    ++objectsGen_;
}

void Scene::unload() {
    if (!live_)
        return;
    size_t n = components_.size();
    // Every component is disabled first, then every one destroyed.
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->onDisable();
        }
    }
    // From here refreshComponent returns at once, so components created or toggled by an onDestroy
    // neither wake nor get enabled.
    unloading_ = true;
    // A copy, because onDestroy may add components and so reallocate components_.
    std::vector<Component*> comps = components_;
    for (Component* c : comps) {
        c->destroyRequested_ = true;
        if (c->awoken_)
            c->onDestroy();
        c->stopAllRoutines();
        c->cancelInvoke();
    }
    for (auto& o : objects_) {
        o->destroyRequested_ = true;
        for (SceneSystem* s : systemOrder_)
            s->onObjectDestroyed(*o);
    }
    components_.clear();
    ++componentsGen_;
    pendingStart_.clear();
    pendingDestroyObjects_.clear();
    pendingDestroyComponents_.clear();
    delayedDestroys_.clear();
    // Children before parents (creation order puts parents first, mostly; clear components
    // of every object first so no destructor sees a half-freed hierarchy).
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        (*it)->components_.clear();
    // Cuts all links first, so the order in which objects_ frees its elements does not matter.
    for (auto& o : objects_) {
        o->transform().parent_ = nullptr;
        o->transform().children_.clear();
    }
    objects_.clear();
    ++objectsGen_;
    live_ = false;
}

void Scene::moveRootTo(GameObject& root, Scene& target) {
    assert(!root.transform().parent() && "only root objects move between scenes");
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    std::unordered_set<const GameObject*> moving(subtree.begin(), subtree.end());
    // Ownership moves without touching the objects themselves, so pointers to them stay valid, and
    // walking objects_ keeps their relative creation order.
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (moving.count(it->get())) {
            (*it)->scene_ = &target;
            target.objects_.push_back(std::move(*it));
            it = objects_.erase(it);
            ++objectsGen_;
            ++target.objectsGen_;
        } else {
            ++it;
        }
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            std::erase(components_, c.get());
            // A component still owed its start call keeps that claim in the target's queue;
            // otherwise it would never start.
            bool waiting = std::find(pendingStart_.begin(), pendingStart_.end(), c.get()) !=
                           pendingStart_.end();
            std::erase(pendingStart_, c.get());
            target.components_.push_back(c.get());
            ++componentsGen_;
            ++target.componentsGen_;
            if (waiting)
                target.pendingStart_.push_back(c.get());
            // Coming from a scene that has not started, the components have not woken, and the
            // target's start() is already past, so they are woken here.
            if (target.live_ && !live_)
                target.refreshComponent(*c);
        }
    }
}

}  // namespace sw
