#pragma once
// What an Animator plays: named parameters with their defaults, and layers of states joined
// by transitions with conditions on the parameters. Plain data, built in code by the scene
// builders and shared (std::shared_ptr<const AnimatorController>) by the animators using it.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->addBool("in").addBool("out");
//   auto& layer = c->addLayer("Base");
//   layer.addState("Hidden", nullptr, 0.0f);
//   layer.addState("In", inClip);
//   layer.addState("Out", outClip);
//   layer.addTransition("Hidden", "In", {{AnimatorConditionMode::If, "in"}});
//   layer.addTransition("", "Out", {{AnimatorConditionMode::If, "out"}});  // from any state

#include <memory>
#include <string>
#include <vector>

namespace sw {

class AnimationClip;

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;            // what setBool/setInteger/setFloat/setTrigger address
    AnimatorParameterType type;  // its kind
    float defaultValue = 0.0f;   // initial value (bools and triggers: non-zero is true)
};

enum class AnimatorConditionMode {
    If,        // bool or trigger is set
    IfNot,     // bool is clear
    Greater,   // int or float above threshold
    Less,      // int or float below threshold
    Equals,    // int equals threshold
    NotEqual,  // int differs from threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;  // the test
    std::string parameter;                                   // the parameter tested
    float threshold = 0.0f;                                  // compared value (numbers)
};

struct AnimatorState {
    std::string name;                           // what play() and the state info name
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state
    float length = 0.0f;                        // seconds of an empty state (no clip)
    float speed = 1.0f;                         // playback rate
    std::string speedParameter;                 // float parameter multiplying speed, if set
};

struct AnimatorTransition {
    std::string from;                           // source state; empty: any state
    std::string to;                             // destination state
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;                   // also wait for the source's exitTime
    float exitTime = 1.0f;                      // normalised time of the source state
    bool canTransitionToSelf = false;           // any-state transitions into the current state
};

struct AnimatorLayer {
    std::string name;                             // for the log
    std::vector<AnimatorState> states;            // the first is the default unless set
    std::string defaultState;                     // state entered on start
    std::vector<AnimatorTransition> transitions;  // checked in order, any-state ones first

    // The returned references stay valid until the next state or transition is added.
    AnimatorState& addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                            float length = 0.0f);
    AnimatorTransition& addTransition(std::string from, std::string to,
                                      std::vector<AnimatorCondition> conditions);
    // Index of a state by name, or -1.
    int stateIndex(const std::string& name) const;
    int defaultStateIndex() const;
};

class AnimatorController {
public:
    AnimatorController& addBool(std::string name, bool value = false);
    AnimatorController& addInteger(std::string name, int value = 0);
    AnimatorController& addFloat(std::string name, float value = 0.0f);
    AnimatorController& addTrigger(std::string name);
    AnimatorLayer& addLayer(std::string name);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    AnimatorLayer& layer(int index) { return layers_.at(static_cast<size_t>(index)); }

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

}  // namespace sw
