#pragma once
// A per-scene service owned by the scene (the physics world, the render list, ...). The core
// knows only this interface; each engine layer implements its own system and reaches it with
// scene.system<T>(), which creates it on first use.

namespace sw {

class Scene;
class GameObject;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After the components' FixedUpdate of each fixed step.
    virtual void fixedStep(float /*dt*/) {}
    // After every component's LateUpdate, before rendering.
    virtual void afterLateUpdate() {}
    // A game object is about to be freed.
    virtual void onObjectDestroyed(GameObject& /*object*/) {}
    // Order among systems for fixedStep (lower first).
    virtual int order() const { return 0; }
};

}  // namespace sw
