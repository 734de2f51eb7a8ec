#pragma once
// Base of every behaviour attached to a game object. The engine calls the lifecycle hooks in
// this order: Awake, OnEnable (when the object first becomes active in a running scene), Start
// (before the first Update), then every frame Update and LateUpdate, every fixed step
// FixedUpdate, OnDisable when disabled or deactivated, OnDestroy when freed.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace sw {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Shortcuts to the object's components.
    template <class T>
    T* getComponent() const;

    // Lifecycle hooks. The per-frame ones (update, fixedUpdate, lateUpdate, onGUI) note when
    // they are not overridden, and the scene stops calling them on that component: a site of a
    // few thousand components, most of which only draw or collide, then costs nothing per frame
    // for them. An override therefore never calls the base version.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() { idleHooks_ |= kUpdateHook; }
    virtual void fixedUpdate() { idleHooks_ |= kFixedUpdateHook; }
    virtual void lateUpdate() { idleHooks_ |= kLateUpdateHook; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onGUI() { idleHooks_ |= kGuiHook; }

    // Physics call-backs: to the components of the collider's object and of its body's object.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}

    // Named operations: what timed calls and host messages address. An operation takes one
    // text argument (timed calls pass the empty text).
    using Operation = std::function<void(const std::string&)>;
    void defineOperation(const std::string& name, std::function<void()> op);
    void defineOperation(const std::string& name, Operation op);
    bool hasOperation(const std::string& name) const;
    // The names of every defined operation, in name order.
    std::vector<std::string> operationNames() const;
    // Calls the operation at once; false (and nothing happens) when it is not defined.
    bool callOperation(const std::string& name, const std::string& arg = {});

    // Timed calls of a defined operation, on scaled game time.
    void invoke(const std::string& op, float delaySeconds);
    void invokeRepeating(const std::string& op, float delaySeconds, float repeatSeconds);
    void cancelInvoke(const std::string& op);
    void cancelInvoke();
    bool isInvoking(const std::string& op) const;
    bool isInvoking() const;

    // Routines (see Routine.h).
    void startRoutine(Routine routine);
    void stopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledNotified_ = false;  // OnEnable was called and OnDisable not since
    bool started_ = false;
    // Per-frame hooks found not overridden (the base versions set their bit).
    enum : unsigned char {
        kUpdateHook = 1,
        kFixedUpdateHook = 2,
        kLateUpdateHook = 4,
        kGuiHook = 8,
    };
    unsigned char idleHooks_ = 0;
    std::map<std::string, Operation> operations_;
};

}  // namespace sw

// getComponent<T>() is defined with GameObject; including it here means every caller sees the
// definition (GameObject.h includes this header in turn, guarded by #pragma once).
#include "engine/core/GameObject.h"
