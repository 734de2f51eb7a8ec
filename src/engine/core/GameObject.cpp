/*
 * Builds and tears down scene nodes, turns active-state changes into component refreshes, and
 * looks objects up. Only each node's own active flag is stored; the effective state is worked out
 * by walking up the parents, and a change is pushed down the subtree through the scene. New
 * components are also handed to the scene. The static lookups ask the active scene first, then the
 * persistent one.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace sw {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    components_.clear();
    // Comes after the clear because a component's destructor may still call getComponent and store
    // a new answer.
    componentsChanged();
}

void GameObject::setLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    // With NDEBUG the assert is gone, so the clamp alone keeps the range: 40 becomes 31 and -1
    // becomes 0.
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_)
            return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Under an inactive parent the effective state is false before and after, so only the flag
    // changes and nothing is propagated.
    bool before = activeInHierarchy();
    activeSelf_ = active;
    if (before != activeInHierarchy())
        propagateActive();
}

void GameObject::propagateActive() {
    // Snapshot: call-backs may add components or children.
    std::vector<Component*> comps;
    comps.reserve(components_.size());
    for (auto& c : components_)
        comps.push_back(c.get());
    bool deactivated = !activeInHierarchy();
    for (Component* c : comps)
        scene_->refreshComponent(*c, deactivated);
    std::vector<Transform*> kids = transform_.children();
    // An inactive child is skipped with its whole subtree, whose effective state was false before
    // and stays false.
    for (Transform* k : kids)
        if (k->gameObject().activeSelf_)
            k->gameObject().propagateActive();
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The back pointer, the list and the lookup table must be up to date before the scene hears of
    // the component, since its Awake may run at once and call getComponent.
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    componentsChanged();
    scene_->componentAdded(c);
    return c;
}

GameObject* GameObject::child(int index) const {
    Transform* t = transform_.getChild(index);
    return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::child(std::string_view nameOrPath) const {
    Transform* t = transform_.find(nameOrPath);
    return t ? &t->gameObject() : nullptr;
}

std::string GameObject::path() const {
    // Built from the leaf upwards: "Gun", then "Arm/Gun", then "Player/Arm/Gun".
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

GameObject* GameObject::find(std::string_view nameOrPath) {
    if (!Engine::exists())
        return nullptr;
    SceneManager& sm = Engine::instance().scenes();
    if (Scene* s = sm.activeScene())
        if (GameObject* g = s->find(nameOrPath))
            return g;
    return sm.persistentScene().find(nameOrPath);
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    if (!Engine::exists())
        return nullptr;
    SceneManager& sm = Engine::instance().scenes();
    if (Scene* s = sm.activeScene())
        if (GameObject* g = s->findWithTag(tag))
            return g;
    return sm.persistentScene().findWithTag(tag);
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (!Engine::exists())
        return out;
    SceneManager& sm = Engine::instance().scenes();
    if (Scene* s = sm.activeScene())
        out = s->findGameObjectsWithTag(tag);
    for (GameObject* g : sm.persistentScene().findGameObjectsWithTag(tag))
        out.push_back(g);
    return out;
}

}  // namespace sw
