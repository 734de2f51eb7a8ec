/*
 * Keeps a list of running tweens and feeds their values to setters once per update. The public
 * starters all go through add(), which hands out the id that cancel(), complete() and isRunning()
 * search for. The transform helpers share vectorTween(), which drives a 0 to 1 tween and blends
 * vectors in its setter. Callbacks may change the list, so update() and complete() take what they
 * need out of an entry before calling anything.
 */
#include "engine/anim/Tweener.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sw {

Tweener::Id Tweener::add(Tween tween, std::function<void(float)> setter,
                         const TweenOptions& options, const GameObject* target) {
    // Ids start at 1 and are not reused, so an old id finds nothing after its tween has ended, and
    // 0 can stand for no tween.
    const Id id = nextId_++;
    entries_.push_back(
        Entry{id, tween, std::move(setter), options.onComplete, options.unscaledTime, target});
    return id;
}

Tweener::Id Tweener::tween(float from, float to, float duration, std::function<void(float)> setter,
                           TweenOptions options) {
    return add(Tween(from, to, duration, options.ease, options.delay), std::move(setter), options,
               nullptr);
}

Tweener::Id Tweener::vectorTween(GameObject& target, Vector3 from, Vector3 to, float duration,
                                 const TweenOptions& options, void (*apply)(Transform&, Vector3)) {
    // The setter outlives this call, so it holds a Ref and looks the object up at each step
    // instead of keeping the raw reference.
    Ref<GameObject> ref(target);
    // The tween runs 0 -> 1 with the easing; the setter blends the two vectors, unclamped so
    // that overshooting easings overshoot in space too.
    auto setter = [ref, from, to, apply](float k) {
        if (GameObject* go = ref.get())
            apply(go->transform(), Vector3::LerpUnclamped(from, to, k));
    };
    return add(Tween(0.0f, 1.0f, duration, options.ease, options.delay), std::move(setter), options,
               &target);
}

Tweener::Id Tweener::localScale(GameObject& target, Vector3 to, float duration,
                                TweenOptions options) {
    const Vector3 from = options.from.value_or(target.transform().localScale());
    // An explicit start is written at once, because update() sets nothing during a delay and the
    // target would otherwise show its old scale until the tween begins.
    if (options.from)
        target.transform().setLocalScale(from);
    return vectorTween(target, from, to, duration, options,
                       [](Transform& t, Vector3 v) { t.setLocalScale(v); });
}

Tweener::Id Tweener::localPosition(GameObject& target, Vector3 to, float duration,
                                   TweenOptions options) {
    const Vector3 from = options.from.value_or(target.transform().localPosition());
    if (options.from)
        target.transform().setLocalPosition(from);
    return vectorTween(target, from, to, duration, options,
                       [](Transform& t, Vector3 v) { t.setLocalPosition(v); });
}

Tweener::Id Tweener::localEulerAngles(GameObject& target, Vector3 to, float duration,
                                      TweenOptions options) {
    // The angles are blended as plain numbers, not along the shortest turn: from 350 to 10 degrees
    // the halfway value is 180.
    const Vector3 from = options.from.value_or(target.transform().localEulerAngles());
    if (options.from)
        target.transform().setLocalEulerAngles(from);
    return vectorTween(target, from, to, duration, options,
                       [](Transform& t, Vector3 v) { t.setLocalEulerAngles(v); });
}

void Tweener::cancel(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void Tweener::cancelFor(const GameObject& target) {
    // Compares addresses without following the pointer, so the stored target may already be gone.
    // Plain tweens hold null and are not matched.
    std::erase_if(entries_, [&target](const Entry& e) { return e.target == &target; });
}

void Tweener::cancelAll() {
    entries_.clear();
}

void Tweener::complete(Id id) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end())
        return;
    // The entry leaves the list before its callbacks run, so they can add or cancel tweens freely,
    // and isRunning() already answers false inside them. The end value is set even if the delay
    // has not passed.
    Entry e = std::move(*it);
    entries_.erase(it);
    e.tween.finish();
    if (e.setter)
        e.setter(e.tween.value());
    if (e.onComplete)
        e.onComplete();
}

bool Tweener::isRunning(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id; });
}

void Tweener::update() {
    // Setters and completion calls may start or cancel tweens: step a snapshot of the ids.
    std::vector<Id> ids;
    ids.reserve(entries_.size());
    for (const Entry& e : entries_)
        ids.push_back(e.id);
    for (Id id : ids) {
        // The search is repeated for each id because an earlier callback may have removed the
        // entry or made the vector reallocate.
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end())
            continue;
        const float dt = it->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        const float v = it->tween.step(dt);
        const bool done = it->tween.finished();
        const bool moving = it->tween.started();
        // The setter is copied, not called in place: it may cancel its own tween or grow entries_,
        // either of which would destroy the function while it runs.
        std::function<void(float)> setter = it->setter;
        std::function<void()> onComplete;
        if (done) {
            // Taken out before the erase, which makes the iterator invalid. From here on only the
            // locals are used.
            onComplete = std::move(it->onComplete);
            entries_.erase(it);
        }
        // Nothing is set while a delay runs.
        if (setter && (moving || done))
            setter(v);
        if (onComplete)
            onComplete();
    }
}

}  // namespace sw
