#pragma once
// A named, tagged node of a scene with a Transform and components. Created by Scene only;
// freed by the scene at the end of the frame in which destroy() was asked.

#include <cassert>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace sw {

class Component;
class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // Physics layer 0..31, tested against ray cast masks.
    int layer() const { return layer_; }
    void setLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    // Active and all ancestors active.
    bool activeInHierarchy() const;
    // Calls OnEnable/OnDisable on the components whose effective state changes.
    void setActive(bool active);

    // Components. addComponent constructs T with the given arguments; in a running scene its
    // Awake and OnEnable run at once and its Start before its first Update.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then its children depth first; inactive ones only if asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Convenience: child objects.
    GameObject* child(int index) const;
    GameObject* child(std::string_view nameOrPath) const;

    // Path of names from the root, separated by '/'.
    std::string path() const;

    // Scene-wide lookups in the active scene and the persistent objects. find() takes a name
    // or a path and sees active objects only, as game code expects.
    static GameObject* find(std::string_view nameOrPath);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    Component& attach(std::unique_ptr<Component> component);
    void propagateActive();
    // Forgets the remembered getComponent answers; called whenever components_ changes.
    void componentsChanged() const { lookups_.clear(); }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent<T> answers by type: hot per-frame lookups then cost a pointer comparison
    // instead of a dynamic_cast over every component.
    struct Lookup {
        const std::type_info* type;
        void* answer;      // the T*, null for "none"
        Component* owner;  // the component the answer points into
    };
    mutable std::vector<Lookup> lookups_;
};

}  // namespace sw

#include "engine/core/Component.h"

namespace sw {

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from sw::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    const std::type_info* key = &typeid(T);
    for (const Lookup& l : lookups_) {
        if (l.type != key)
            continue;
        // A component marked for destruction is no longer an answer: look again.
        if (!l.owner || !l.owner->isDestroyed())
            return static_cast<T*>(l.answer);
        componentsChanged();
        break;
    }
    // "None" stays true until a component is added, which clears the table.
    Lookup found{key, nullptr, nullptr};
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) {
            found.answer = static_cast<void*>(t);
            found.owner = c.get();
            break;
        }
    lookups_.push_back(found);
    return static_cast<T*>(found.answer);
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed())
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (T* t = getComponent<T>())
        return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy())
        return out;
    for (T* t : getComponents<T>())
        out.push_back(t);
    for (Transform* c : transform_.children())
        for (T* t : c->gameObject().getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().getComponent<T>())
            return c;
    return nullptr;
}

}  // namespace sw

namespace sw {

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

}  // namespace sw
