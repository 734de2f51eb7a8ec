/*
 * Builds a clip through chained calls and tells players how long it is and where in it a growing
 * play time falls. Keys are sorted by their curve, events here. wrapTime asks length() afresh each
 * time, so a clip without a set length grows with the tracks and events added to it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Mathf.h"

namespace sw {

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : name_(std::move(name)),
      length_(length),
      wrapMode_(wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode) {}

// A negative stored length means none was set, so the latest key or event decides: keys ending at
// 1.5 and an event at 2 give 2. An explicit 0 is kept.
float AnimationClip::length() const {
    if (length_ >= 0.0f)
        return length_;
    float end = 0.0f;
    for (const auto& t : transformTracks_)
        end = std::max(end, t.curve.endTime());
    for (const auto& t : floatTracks_)
        end = std::max(end, t.curve.endTime());
    for (const auto& e : events_)
        end = std::max(end, e.time);
    return end;
}

AnimationClip& AnimationClip::addTrack(TransformTrack track) {
    transformTracks_.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::localPosition(std::string path, std::vector<Keyframe<Vector3>> keys) {
    return addTrack({std::move(path), TransformProperty::LocalPosition, std::move(keys)});
}

AnimationClip& AnimationClip::localScale(std::string path, std::vector<Keyframe<Vector3>> keys) {
    return addTrack({std::move(path), TransformProperty::LocalScale, std::move(keys)});
}

AnimationClip& AnimationClip::localEulerAngles(std::string path,
                                               std::vector<Keyframe<Vector3>> keys) {
    return addTrack({std::move(path), TransformProperty::LocalEulerAngles, std::move(keys)});
}

AnimationClip& AnimationClip::floatChannel(std::string channel, std::vector<Keyframe<float>> keys) {
    floatTracks_.push_back({std::move(channel), AnimationCurve<float>(std::move(keys))});
    return *this;
}

AnimationClip& AnimationClip::addEvent(float time, std::string function, std::string argument) {
    events_.push_back({time, std::move(function), std::move(argument)});
    // Stable, so events at equal times stay in the order they were added.
    std::stable_sort(
        events_.begin(), events_.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return *this;
}

float AnimationClip::wrapTime(float time, WrapMode mode) const {
    const float len = length();
    // Leaves before Repeat and PingPong, which need a positive length.
    if (len <= 0.0f)
        return 0.0f;
    // With length 2, time 2.5 becomes 0.5 for Loop, 1.5 for PingPong and 2 for the clamping modes.
    switch (mode == WrapMode::Default ? wrapMode_ : mode) {
        case WrapMode::Loop:
            return Mathf::Repeat(time, len);
        case WrapMode::PingPong:
            return Mathf::PingPong(time, len);
        default:
            return Mathf::Clamp(time, 0.0f, len);
    }
}

}  // namespace sw
