/*
 * Assembles the states, transitions and parameters that animators later read. Transitions refer to
 * states by name and are resolved through stateIndex during play, so they may be added before
 * their states. Names are not checked for duplicates.
 */
#include "engine/anim/AnimatorController.h"

namespace sw {

// The given length counts only when clip is null. Speed starts at 1 and is changed through the
// returned reference.
AnimatorState& AnimatorLayer::addState(std::string stateName,
                                       std::shared_ptr<const AnimationClip> clip, float length) {
    AnimatorState s;
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    s.length = length;
    states.push_back(std::move(s));
    return states.back();
}

AnimatorTransition& AnimatorLayer::addTransition(std::string from, std::string to,
                                                 std::vector<AnimatorCondition> conditions) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    transitions.push_back(std::move(t));
    return transitions.back();
}

// The first match wins, so a later state with the same name cannot be reached by name.
int AnimatorLayer::stateIndex(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

// Gives -1 only for a layer without states; a defaultState that names no state falls back to the
// first.
int AnimatorLayer::defaultStateIndex() const {
    if (states.empty())
        return -1;
    const int i = defaultState.empty() ? 0 : stateIndex(defaultState);
    return i < 0 ? 0 : i;
}

AnimatorController& AnimatorController::addBool(std::string name, bool value) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Bool, value ? 1.0f : 0.0f});
    return *this;
}

AnimatorController& AnimatorController::addInteger(std::string name, int value) {
    // Stored as float, exact for whole numbers up to 16777216 in size.
    parameters_.push_back({std::move(name), AnimatorParameterType::Int, static_cast<float>(value)});
    return *this;
}

AnimatorController& AnimatorController::addFloat(std::string name, float value) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Float, value});
    return *this;
}

AnimatorController& AnimatorController::addTrigger(std::string name) {
    parameters_.push_back({std::move(name), AnimatorParameterType::Trigger, 0.0f});
    return *this;
}

// The reference may dangle after the next addLayer, so finish one layer before adding another. The
// order of calls sets the index used by play().
AnimatorLayer& AnimatorController::addLayer(std::string name) {
    AnimatorLayer layer;
    layer.name = std::move(name);
    layers_.push_back(std::move(layer));
    return layers_.back();
}

}  // namespace sw
