#pragma once
// Applies clips to one game object: finds the transforms the tracks name (the object itself
// or its children by name or path), hands float channels to the setters bound to them, and
// calls the clips' events on the object's components. Animator and Animation each own one.

#include <functional>
#include <map>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace sw {

class GameObject;
class Transform;

class AnimationBinder {
public:
    explicit AnimationBinder(GameObject& owner) : owner_(owner) {}

    // Float channel `channel` of any clip played here feeds setter.
    void bindFloat(const std::string& channel, std::function<void(float)> setter);
    void unbindFloat(const std::string& channel);

    // Sets every track of clip to its value at clip time (already wrapped into the clip).
    void sample(const AnimationClip& clip, float clipTime);
    // Calls the events the play head passes going from `from` to `to` (play times that grow
    // without bound: loops are counted, so an event fires once per pass).
    void fireEvents(const AnimationClip& clip, float from, float to, WrapMode mode);

private:
    Transform* resolve(const std::string& path);
    void callEvent(const AnimationEvent& event);

    GameObject& owner_;
    std::map<std::string, std::function<void(float)>> floats_;
    std::map<std::string, Ref<GameObject>> targets_;
};

}  // namespace sw
