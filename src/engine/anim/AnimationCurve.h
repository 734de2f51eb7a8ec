#pragma once
// Keyframed values over time (float or Vector3). Between two keys the left key's interpolation
// applies; before the first key the first value holds, after the last key the last.

#include <algorithm>
#include <vector>

#include "engine/anim/Easing.h"
#include "engine/core/Vector.h"

namespace sw {

enum class Interpolation {
    Linear,    // straight blend
    Smooth,    // eases out of and into the keys
    Constant,  // holds the value until the next key
};

template <class T>
struct Keyframe {
    float time = 0.0f;                                    // seconds from the clip's start
    T value{};                                            // value at that time
    Interpolation interpolation = Interpolation::Linear;  // towards the next key
};

template <class T>
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe<T>> keys) : keys_(std::move(keys)) { sort(); }

    void addKey(Keyframe<T> key) {
        keys_.push_back(key);
        sort();
    }
    const std::vector<Keyframe<T>>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    T evaluate(float time) const {
        if (keys_.empty())
            return T{};
        if (time <= keys_.front().time)
            return keys_.front().value;
        if (time >= keys_.back().time)
            return keys_.back().value;
        auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe<T>& k) { return t < k.time; });
        const Keyframe<T>& b = *next;
        const Keyframe<T>& a = *(next - 1);
        const float span = b.time - a.time;
        float u = span > 0.0f ? (time - a.time) / span : 1.0f;
        switch (a.interpolation) {
            case Interpolation::Constant:
                return a.value;
            case Interpolation::Smooth:
                u = Easing::evaluate(Ease::SmoothStep, u);
                break;
            case Interpolation::Linear:
                break;
        }
        return a.value + (b.value - a.value) * u;
    }

private:
    void sort() {
        std::stable_sort(
            keys_.begin(), keys_.end(),
            [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
    }
    std::vector<Keyframe<T>> keys_;
};

}  // namespace sw
