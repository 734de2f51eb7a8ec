/*
 * Runs a shared, read-only controller as a small state machine per layer. The animator keeps only
 * what changes: the parameter values and each layer's current state and time, both rebuilt from
 * the controller by reset(). Setters write the values, and the next step() reads them to choose
 * transitions, then advances each layer's time, samples the clip through the binder and fires its
 * events. Layers run in order and share one set of parameters, so a trigger used by one layer is
 * already clear for the next.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sw {

// reset() reads only the controller, so this works before the animator belongs to a game object.
Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    reset();
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    reset();
}

// Creation waits for the first binding or sampled clip. The binder outlives reset(), so bound
// setters survive a change of controller.
AnimationBinder& Animator::binder() {
    if (!binder_)
        binder_ = std::make_unique<AnimationBinder>(gameObject());
    return *binder_;
}

void Animator::bindFloat(const std::string& channel, std::function<void(float)> setter) {
    binder().bindFloat(channel, std::move(setter));
}

// Drops all play state and parameter values, then rebuilds them in the controller's order.
// Pointers from find() and references into layers_ are invalid afterwards. initialised_ is set
// even without a controller, so awake() does not repeat the work.
void Animator::reset() {
    values_.clear();
    layers_.clear();
    initialised_ = true;
    if (!controller_)
        return;
    for (const AnimatorParameter& p : controller_->parameters()) {
        Value v{p.type};
        // One float default fills both fields: a bool added as true has 1 here, which gives flag
        // true.
        v.number = p.defaultValue;
        v.flag = p.defaultValue != 0.0f;
        values_.emplace_back(p.name, v);
    }
    // A layer without states gets index -1, which step() and the info getters skip.
    for (const AnimatorLayer& layer : controller_->layers())
        layers_.push_back(LayerPlay{layer.defaultStateIndex(), 0.0f, true});
}

void Animator::awake() {
    if (!initialised_)
        reset();
}

// Parameters set while disabled are lost here unless keepStateOnDisable is set.
void Animator::onEnable() {
    if (!keepStateOnDisable_ || !initialised_)
        reset();
}

// Looks up a parameter for writing and logs failures, with what naming the calling setter. Bool
// and Trigger are interchangeable because both use flag, and so are Int and Float because both use
// number; setFloat on a bool yields null and changes nothing. With duplicate names the first one
// counts.
Animator::Value* Animator::find(const std::string& name, AnimatorParameterType type,
                                const char* what) {
    for (auto& [n, v] : values_)
        if (n == name) {
            const bool boolish =
                type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            const bool vBoolish =
                v.type == AnimatorParameterType::Bool || v.type == AnimatorParameterType::Trigger;
            const bool numeric = !boolish && !vBoolish;
            if (v.type == type || numeric || (boolish && vBoolish))
                return &v;
            Log::warning("Animator on ", gameObject().name(), ": ", what, " of parameter ", name,
                         " of another type");
            return nullptr;
        }
    Log::warning("Animator on ", gameObject().name(), ": parameter ", name, " does not exist");
    return nullptr;
}

// Silent and unchecked for type, unlike find(): getters fall back to false or 0 for an unknown
// name.
const Animator::Value* Animator::findConst(const std::string& name) const {
    for (auto& [n, v] : values_)
        if (n == name)
            return &v;
    return nullptr;
}

bool Animator::hasParameter(const std::string& name) const {
    return findConst(name) != nullptr;
}

void Animator::setBool(const std::string& name, bool value) {
    if (Value* v = find(name, AnimatorParameterType::Bool, "setBool"))
        v->flag = value;
}

bool Animator::getBool(const std::string& name) const {
    const Value* v = findConst(name);
    return v && v->flag;
}

void Animator::setInteger(const std::string& name, int value) {
    if (Value* v = find(name, AnimatorParameterType::Int, "setInteger"))
        v->number = static_cast<float>(value);
}

int Animator::getInteger(const std::string& name) const {
    const Value* v = findConst(name);
    // Rounds to nearest, so a float parameter at 2.6 reads as 3.
    return v ? static_cast<int>(std::lround(v->number)) : 0;
}

void Animator::setFloat(const std::string& name, float value) {
    if (Value* v = find(name, AnimatorParameterType::Float, "setFloat"))
        v->number = value;
}

float Animator::getFloat(const std::string& name) const {
    const Value* v = findConst(name);
    return v ? v->number : 0.0f;
}

void Animator::setTrigger(const std::string& name) {
    if (Value* v = find(name, AnimatorParameterType::Trigger, "setTrigger"))
        v->flag = true;
}

void Animator::resetTrigger(const std::string& name) {
    if (Value* v = find(name, AnimatorParameterType::Trigger, "resetTrigger"))
        v->flag = false;
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

float Animator::baseLength(const AnimatorState& s) const {
    return s.clip ? s.clip->length() : s.length;
}

// A speed parameter missing from the controller counts as 1, while one whose value is 0 stops the
// state.
float Animator::stateSpeed(const AnimatorState& s) const {
    float k = s.speed;
    if (!s.speedParameter.empty()) {
        const Value* v = findConst(s.speedParameter);
        k *= v ? v->number : 1.0f;
    }
    return k;
}

// Both indexes must already be valid. Time is in unscaled clip seconds, and fresh makes events
// exactly at that time due on the next advance.
void Animator::enter(int layer, int state, float time) {
    LayerPlay& lp = layers_[static_cast<size_t>(layer)];
    lp.state = state;
    lp.time = time;
    lp.fresh = true;
}

// Takes effect at once, without checking conditions or clearing triggers; the pose follows at the
// next step().
void Animator::play(const std::string& stateName, int layer, float normalizedTime) {
    if (!controller_) {
        Log::warning("Animator on ", gameObject().name(), ": play without a controller");
        return;
    }
    const auto& ctrlLayers = controller_->layers();
    for (int i = 0; i < static_cast<int>(ctrlLayers.size()); ++i) {
        if (layer >= 0 && i != layer)
            continue;
        const int s = ctrlLayers[static_cast<size_t>(i)].stateIndex(stateName);
        if (s < 0)
            continue;
        const float len =
            baseLength(ctrlLayers[static_cast<size_t>(i)].states[static_cast<size_t>(s)]);
        // Uses the length before speed is applied, as stored time does: 0.5 of a 2 second clip
        // starts at 1 second.
        enter(i, s, normalizedTime * len);
        return;
    }
    Log::warning("Animator on ", gameObject().name(), ": no state ", stateName, " on layer ",
                 layer);
}

// An empty list holds, so such a transition fires as soon as its other requirements allow. An
// unknown parameter fails the whole list, even under IfNot or NotEqual.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value* v = findConst(c.parameter);
        if (!v)
            return false;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v->flag;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v->flag;
                break;
            case AnimatorConditionMode::Greater:
                ok = v->number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v->number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Compares rounded values, since integers are stored as floats: 2.4 equals a
                // threshold of 2.
                ok = std::lround(v->number) == std::lround(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = std::lround(v->number) != std::lround(c.threshold);
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Only triggers named in the transition's conditions are cleared; bools keep their value and can
// fire again.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        for (auto& [n, v] : values_)
            if (n == c.parameter && v.type == AnimatorParameterType::Trigger)
                v.flag = false;
}

void Animator::update() {
    const float dt = updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                     : Time::deltaTime();
    // The animator's own speed is applied here, so a direct call to step() is not scaled by it.
    step(dt * speed_);
}

// Each layer takes at most one transition per call, and the state it enters is advanced by the
// full dt in the same call.
void Animator::step(float dt) {
    if (!controller_)
        return;
    // Held for the whole step: an event may replace the controller.
    const std::shared_ptr<const AnimatorController> ctrl = controller_;
    const auto& ctrlLayers = ctrl->layers();
    for (size_t li = 0; li < layers_.size() && li < ctrlLayers.size(); ++li) {
        const AnimatorLayer& layer = ctrlLayers[li];
        if (layers_[li].state < 0)
            continue;

        // Transitions: any-state ones first, then those leaving the current state.
        for (int pass = 0; pass < 2; ++pass) {
            bool moved = false;
            for (const AnimatorTransition& t : layer.transitions) {
                const AnimatorState& current = layer.states[static_cast<size_t>(layers_[li].state)];
                const bool anyState = t.from.empty();
                // Pass 0 admits only transitions with an empty source, pass 1 only the named ones.
                if ((pass == 0) != anyState)
                    continue;
                if (!anyState && t.from != current.name)
                    continue;
                const int target = layer.stateIndex(t.to);
                if (target < 0)
                    continue;
                // Without this, a bool that stays true would restart its target state on every
                // step.
                if (anyState && target == layers_[li].state && !t.canTransitionToSelf)
                    continue;
                if (t.hasExitTime) {
                    const float len = baseLength(current);
                    // At 1.5 seconds of a 2 second state this is 0.75, so an exitTime of 1 still
                    // waits. A state of length 0 counts as finished, which also avoids dividing by
                    // zero.
                    const float nt = len > 0.0f ? layers_[li].time / len : 1.0f;
                    if (nt < t.exitTime)
                        continue;
                }
                if (!conditionsHold(t))
                    continue;
                // Reached only once every test has passed, so a blocked transition leaves its
                // triggers set for later.
                consumeTriggers(t);
                enter(static_cast<int>(li), target, 0.0f);
                moved = true;
                break;
            }
            if (moved)
                break;
        }

        // Fetched after the transitions so that it shows the state just entered. An event that
        // resets the animator destroys this entry, so lp must not be used after fireEvents.
        LayerPlay& lp = layers_[li];
        const AnimatorState& state = layer.states[static_cast<size_t>(lp.state)];
        // Events at the very start of a state are due on its first step.
        const float from = lp.fresh ? lp.time - 1e-6f : lp.time;
        lp.time += dt * stateSpeed(state);
        // Cleared before events run; if an event calls play(), the fresh flag it sets must survive
        // for the next step.
        lp.fresh = false;
        // Time has already advanced, so exit times work for empty states too.
        if (!state.clip)
            continue;
        const AnimationClip& clip = *state.clip;
        // Non-looping states hold their last pose.
        const WrapMode mode = clip.isLooping() ? clip.wrapMode() : WrapMode::ClampForever;
        // The pose is set before the events, so their handlers see the object at the new time.
        binder().sample(clip, clip.wrapTime(lp.time, mode));
        binder().fireEvents(clip, from, lp.time, mode);
        // An event may have replaced the controller or restarted the animator.
        if (controller_ != ctrl || layers_.size() != ctrlLayers.size())
            return;
    }
}

// A missing controller, layer or state yields the default info with an empty name. The length
// allows for the state's own speed but not the speed parameter or the animator's speed: a 2 second
// clip at speed 2 reports 1.
AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size()))
        return info;
    const LayerPlay& lp = layers_[static_cast<size_t>(layer)];
    const auto& ctrlLayer = controller_->layers()[static_cast<size_t>(layer)];
    if (lp.state < 0)
        return info;
    const AnimatorState& s = ctrlLayer.states[static_cast<size_t>(lp.state)];
    const float len = baseLength(s);
    info.name = s.name;
    info.length = s.speed != 0.0f ? len / std::fabs(s.speed) : len;
    info.normalizedTime = len > 0.0f ? lp.time / len : 0.0f;
    info.speed = stateSpeed(s) * speed_;
    info.loop = s.clip && s.clip->isLooping();
    return info;
}

// Holds at most one entry, with full weight, as a layer plays a single state without blending. The
// clip pointer is not owning and relies on the controller keeping the clip alive.
std::vector<AnimatorClipInfo> Animator::getCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size()))
        return out;
    const LayerPlay& lp = layers_[static_cast<size_t>(layer)];
    if (lp.state < 0)
        return out;
    const AnimatorState& s =
        controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(lp.state)];
    if (s.clip)
        out.push_back({s.clip.get(), 1.0f});
    return out;
}

int Animator::getCurrentAnimatorClipInfoCount(int layer) const {
    return static_cast<int>(getCurrentAnimatorClipInfo(layer).size());
}

}  // namespace sw
