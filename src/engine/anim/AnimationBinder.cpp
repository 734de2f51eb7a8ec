#include "engine/anim/AnimationBinder.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace sw {

namespace {
// More passes than this in one step are not worth calling events for (a huge time step).
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

void AnimationBinder::bindFloat(const std::string& channel, std::function<void(float)> setter) {
    floats_[channel] = std::move(setter);
}

void AnimationBinder::unbindFloat(const std::string& channel) {
    floats_.erase(channel);
}

Transform* AnimationBinder::resolve(const std::string& path) {
    if (path.empty())
        return &owner_.transform();
    auto it = targets_.find(path);
    if (it != targets_.end()) {
        if (GameObject* go = it->second.get())
            return &go->transform();
        targets_.erase(it);
    }
    Transform* t = owner_.transform().find(path);
    if (t)
        targets_[path] = Ref<GameObject>(t->gameObject());
    return t;
}

void AnimationBinder::sample(const AnimationClip& clip, float clipTime) {
    for (const TransformTrack& track : clip.transformTracks()) {
        if (track.curve.empty())
            continue;
        Transform* t = resolve(track.path);
        if (!t)
            continue;  // a missing child is skipped, as the other tracks still apply
        const Vector3 v = track.curve.evaluate(clipTime);
        switch (track.property) {
            case TransformProperty::LocalPosition:
                t->setLocalPosition(v);
                break;
            case TransformProperty::LocalScale:
                t->setLocalScale(v);
                break;
            case TransformProperty::LocalEulerAngles:
                t->setLocalEulerAngles(v);
                break;
        }
    }
    for (const FloatTrack& track : clip.floatTracks()) {
        auto it = floats_.find(track.channel);
        if (it != floats_.end() && it->second)
            it->second(track.curve.evaluate(clipTime));
    }
}

void AnimationBinder::fireEvents(const AnimationClip& clip, float from, float to, WrapMode mode) {
    if (clip.events().empty() || !(to > from))
        return;
    const float len = clip.length();
    if (mode == WrapMode::Default)
        mode = clip.wrapMode();
    const bool loops = mode == WrapMode::Loop || mode == WrapMode::PingPong;
    if (!loops || len <= 0.0f) {
        for (const AnimationEvent& e : clip.events())
            if (e.time > from && e.time <= to)
                callEvent(e);
        return;
    }
    // An event at time te fires at every pass through te: k·period + te (ping-pong also on the
    // way back, at k·period + 2·len − te).
    const float period = mode == WrapMode::PingPong ? 2.0f * len : len;
    // Passes start at play time 0 (an event at the clip end is not also one before the start).
    const int first = std::max(0, static_cast<int>(std::floor(from / period)));
    const int last = std::min(static_cast<int>(std::floor(to / period)), first + kMaxLoopsPerStep);
    for (int k = first; k <= last; ++k) {
        const float base = static_cast<float>(k) * period;
        for (const AnimationEvent& e : clip.events()) {
            if (const float at = base + e.time; at > from && at <= to)
                callEvent(e);
            if (mode == WrapMode::PingPong && e.time < len && e.time > 0.0f)
                if (const float back = base + 2.0f * len - e.time; back > from && back <= to)
                    callEvent(e);
        }
    }
}

void AnimationBinder::callEvent(const AnimationEvent& event) {
    bool received = false;
    // A receiver may add or remove components: call through a snapshot of live references.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : owner_.components())
        receivers.emplace_back(c.get());
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.live();
        if (c && c->hasOperation(event.function)) {
            c->callOperation(event.function, event.argument);
            received = true;
        }
    }
    if (!received)
        Log::warning("Animation event ", event.function, " on ", owner_.name(), " has no receiver");
}

}  // namespace sw
