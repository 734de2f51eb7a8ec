#pragma once
// One value moving from `from` to `to` over `duration` seconds with an easing, after an
// optional delay. A plain object: whoever owns it steps it with the time it wants (scaled or
// unscaled). Tweener runs tweens for a component; Animator and Animation share the easing.

#include "engine/anim/Easing.h"

namespace sw {

class Tween {
public:
    Tween() = default;
    Tween(float from, float to, float duration, Ease ease = Ease::OutQuad, float delay = 0.0f);

    // Moves the tween on by dt seconds and returns the new value.
    float step(float dt);
    // Jumps to the end.
    void finish();

    float value() const;
    // Progress in [0, 1] before easing (0 during the delay).
    float progress() const;
    bool finished() const { return elapsed_ >= delay_ + duration_; }
    bool started() const { return elapsed_ >= delay_; }

    float from() const { return from_; }
    float to() const { return to_; }
    float duration() const { return duration_; }

private:
    float from_ = 0.0f;
    float to_ = 1.0f;
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    Ease ease_ = Ease::OutQuad;
    float elapsed_ = 0.0f;
};

}  // namespace sw
