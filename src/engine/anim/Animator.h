#pragma once
// Plays an AnimatorController on its object: per layer one current state whose clip drives
// the object's transforms and bound float channels; transitions move between states when their
// parameter conditions hold (checked every frame before the state advances). Parameters are
// set by name; a name the controller lacks is logged and ignored.
//
// Enabling the animator (or its object) starts it afresh: default states from their
// beginning and parameters at their defaults, unless keepStateOnDisable is set. A state's
// length is its clip's length at the state's speed; an empty state has the length given in
// the controller.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationBinder.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace sw {

enum class AnimatorUpdateMode {
    Normal,        // scaled game time: stands still at time scale 0
    UnscaledTime,  // real time: menus that animate while the game is frozen
};

struct AnimatorStateInfo {
    std::string name;             // state name (empty without a controller)
    float length = 0.0f;          // seconds the state lasts at its speed
    float normalizedTime = 0.0f;  // 1 per pass through the state; keeps growing when looping
    float speed = 1.0f;           // current playback rate including the speed parameter
    bool loop = false;            // the clip loops
    bool isName(const std::string& n) const { return name == n; }
};

struct AnimatorClipInfo {
    const AnimationClip* clip = nullptr;  // the clip playing
    float weight = 1.0f;                  // its share of the pose
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    // A bool that clears itself when a transition uses it.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool hasParameter(const std::string& name) const;

    // Switches layer (-1: the first layer that has the state) to stateName at normalizedTime
    // (0: its beginning). Unknown states are logged and ignored.
    void play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);

    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    std::vector<AnimatorClipInfo> getCurrentAnimatorClipInfo(int layer) const;
    int getCurrentAnimatorClipInfoCount(int layer) const;
    int layerCount() const;

    // Multiplies every state's speed.
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    bool keepStateOnDisable() const { return keepStateOnDisable_; }
    void setKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Float channel `channel` of the clips feeds setter.
    void bindFloat(const std::string& channel, std::function<void(float)> setter);

    // Advances by dt seconds (update() calls this with the frame's time).
    void step(float dt);

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    struct Value {
        AnimatorParameterType type;
        float number = 0.0f;  // float and int parameters
        bool flag = false;    // bool and trigger parameters
    };
    struct LayerPlay {
        int state = -1;     // index into the layer's states
        float time = 0.0f;  // seconds into the state (at speed), growing
        bool fresh = true;  // just entered: events at time 0 are still due
    };
    void reset();
    Value* find(const std::string& name, AnimatorParameterType type, const char* what);
    const Value* findConst(const std::string& name) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    void enter(int layer, int state, float time);
    float baseLength(const AnimatorState& s) const;
    float stateSpeed(const AnimatorState& s) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<std::pair<std::string, Value>> values_;
    std::vector<LayerPlay> layers_;
    AnimationBinder& binder();
    std::unique_ptr<AnimationBinder> binder_;  // made on first use (needs the object)
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    bool initialised_ = false;
};

}  // namespace sw
