#pragma once
// Runs tweens on behalf of a component's object: each tween feeds its value to a setter every
// frame until it ends, on scaled game time or, for interfaces that must move while the game
// is frozen, on unscaled time. Tweens die with the Tweener; the transform helpers also stop
// quietly when their target object is gone.
//
//   TweenOptions press;
//   press.from = Vector3{0.8f, 0.8f, 0.8f};
//   press.unscaledTime = true;
//   tweener.localScale(button, {1, 1, 1}, 0.12f, press);

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace sw {

struct TweenOptions {
    float delay = 0.0f;                // seconds before the tween starts moving
    Ease ease = Ease::OutQuad;         // shape of the motion
    bool unscaledTime = false;         // run on real time (ignores the time scale)
    std::function<void()> onComplete;  // called once, after the last value was set
    std::optional<Vector3> from;       // transform helpers: start here, not at the current value
};

class Tweener : public Component {
public:
    using Id = uint64_t;

    // Tweens a float from `from` to `to`; setter receives every value.
    Id tween(float from, float to, float duration, std::function<void(float)> setter,
             TweenOptions options = {});
    // Tweens a transform of target (its local scale, local position or local Euler angles).
    Id localScale(GameObject& target, Vector3 to, float duration, TweenOptions options = {});
    Id localPosition(GameObject& target, Vector3 to, float duration, TweenOptions options = {});
    Id localEulerAngles(GameObject& target, Vector3 to, float duration, TweenOptions options = {});

    // Stops a tween where it is (no completion call).
    void cancel(Id id);
    // Stops every tween of this Tweener on target (the transform helpers' tweens).
    void cancelFor(const GameObject& target);
    void cancelAll();
    // Jumps a tween to its end value and completes it.
    void complete(Id id);
    bool isRunning(Id id) const;
    int runningCount() const { return static_cast<int>(entries_.size()); }

    void update() override;

private:
    struct Entry {
        Id id;
        Tween tween;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
        bool unscaled;
        const GameObject* target;  // for cancelFor; null for plain tweens
    };
    Id add(Tween tween, std::function<void(float)> setter, const TweenOptions& options,
           const GameObject* target);
    Id vectorTween(GameObject& target, Vector3 from, Vector3 to, float duration,
                   const TweenOptions& options, void (*apply)(Transform&, Vector3));

    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

}  // namespace sw
