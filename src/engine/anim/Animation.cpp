/*
 * Plays named clips on an object. Each step advances the enabled states, has the binder pose the
 * object at the wrapped time, then fires the events passed since the step before. One binder, made
 * on first use, serves float bindings, sampling and events alike.
 */
#include "engine/anim/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sw {

AnimationBinder& Animation::binder() {
    if (!binder_)
        binder_ = std::make_unique<AnimationBinder>(gameObject());
    return *binder_;
}

void Animation::bindFloat(const std::string& channel, std::function<void(float)> setter) {
    binder().bindFloat(channel, std::move(setter));
}

void Animation::addClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::warning("Animation on ", gameObject().name(), ": addClip without a clip");
        return;
    }
    if (name.empty())
        name = clip->name();
    // A known name only swaps its clip: speed, time and enabled carry on, and names stay unique.
    if (AnimationState* s = state(name)) {
        s->clip = std::move(clip);
        return;
    }
    if (defaultClip_.empty())
        defaultClip_ = name;
    AnimationState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    states_.push_back(std::move(s));
}

// The pointer leads into states_, so adding a clip under a new name can invalidate it.
AnimationState* Animation::state(const std::string& name) {
    for (AnimationState& s : states_)
        if (s.name == name)
            return &s;
    return nullptr;
}

bool Animation::play(const std::string& name) {
    const std::string& which = name.empty() ? defaultClip_ : name;
    AnimationState* target = state(which);
    if (!target) {
        Log::warning("Animation on ", gameObject().name(), ": no clip ", which);
        return false;
    }
    for (AnimationState& s : states_)
        s.enabled = false;
    target->enabled = true;
    target->time = 0.0f;
    target->fresh = true;
    return true;
}

void Animation::stop() {
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.time = 0.0f;
    }
}

void Animation::stop(const std::string& name) {
    if (AnimationState* s = state(name)) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

void Animation::rewind(const std::string& name) {
    if (AnimationState* s = state(name)) {
        s->time = 0.0f;
        s->fresh = true;
    }
}

bool Animation::isPlaying() const {
    for (const AnimationState& s : states_)
        if (s.enabled)
            return true;
    return false;
}

bool Animation::isPlaying(const std::string& name) const {
    for (const AnimationState& s : states_)
        if (s.name == name)
            return s.enabled;
    return false;
}

WrapMode Animation::effectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default)
        return s.wrapMode;
    if (wrapMode_ != WrapMode::Default)
        return wrapMode_;
    // Needs a non-null clip; step skips states without one before asking.
    return s.clip->wrapMode();
}

void Animation::start() {
    // A clip already started by hand is left alone, since play would rewind it.
    if (playAutomatically_ && !defaultClip_.empty() && !isPlaying())
        play();
}

void Animation::update() {
    step(unscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animation::step(float dt) {
    // Events may play, stop or add clips: work by index and re-check each state.
    for (size_t i = 0; i < states_.size(); ++i) {
        if (!states_[i].enabled || !states_[i].clip)
            continue;
        // This copy keeps the clip alive if an event replaces it through addClip.
        std::shared_ptr<const AnimationClip> clip = states_[i].clip;
        const WrapMode mode = effectiveWrap(states_[i]);
        // Events fire when from < time <= to, so a start at exactly 0 would miss an event at 0;
        // starting at -0.000001 catches it.
        const float from = states_[i].fresh ? states_[i].time - 1e-6f : states_[i].time;
        states_[i].time += dt * states_[i].speed;
        states_[i].fresh = false;
        const float to = states_[i].time;
        const float len = clip->length();
        const bool ends = mode == WrapMode::Once && to >= len;
        binder().sample(*clip, clip->wrapTime(to, mode));
        if (ends) {
            // The last pose stays; the clip stops.
            states_[i].enabled = false;
            // Reset before the events fire, so that an event replaying this clip isn't undone
            // afterwards.
            states_[i].time = 0.0f;
        }
        // An ending clip counts only up to its length: at length 2, a step from 1.9 to 2.05 fires
        // events in (1.9, 2].
        binder().fireEvents(*clip, from, ends ? len : to, mode);
    }
}

}  // namespace sw
