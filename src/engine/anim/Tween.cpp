/*
 * Turns elapsed time into an eased value: step() adds time, progress() takes off the delay and
 * divides by the duration, and value() blends the two ends.
 */
#include "engine/anim/Tween.h"

#include <algorithm>

#include "engine/core/Mathf.h"

namespace sw {

Tween::Tween(float from, float to, float duration, Ease ease, float delay)
    : from_(from),
      to_(to),
      duration_(std::max(duration, 0.0f)),
      delay_(std::max(delay, 0.0f)),
      ease_(ease) {}

float Tween::step(float dt) {
    // Elapsed time neither runs backwards nor passes the end, which lets finished() compare with
    // >=.
    elapsed_ = std::min(elapsed_ + std::max(dt, 0.0f), delay_ + duration_);
    return value();
}

void Tween::finish() {
    elapsed_ = delay_ + duration_;
}

float Tween::progress() const {
    if (elapsed_ < delay_)
        return 0.0f;
    // A zero duration jumps to the end once the delay is over and avoids dividing by zero.
    if (duration_ <= 0.0f)
        return 1.0f;
    return Mathf::Clamp01((elapsed_ - delay_) / duration_);
}

float Tween::value() const {
    return Mathf::LerpUnclamped(from_, to_, Easing::evaluate(ease_, progress()));
}

}  // namespace sw
