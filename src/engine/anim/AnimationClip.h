#pragma once
// A named, timed animation: tracks that move transform properties of an object or of its named
// children, float channels that a player binds to setters (fading an image, moving a UI
// rectangle without the animation knowing the UI), and events that call a named operation on
// the object's components at a time. Clips are plain data, shared by the players using them.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace sw {

enum class WrapMode {
    Default,       // a player's own setting (for a clip: Once)
    Once,          // play to the end, then stop (the last pose stays)
    Loop,          // start over at the end
    PingPong,      // run forwards, then backwards
    ClampForever,  // hold the last pose and keep playing
};

enum class TransformProperty { LocalPosition, LocalScale, LocalEulerAngles };

struct TransformTrack {
    std::string path;  // child name or '/' path from the animated object; empty: the object
    TransformProperty property = TransformProperty::LocalPosition;  // what the curve drives
    AnimationCurve<Vector3> curve;                                  // values over time
};

struct FloatTrack {
    std::string channel;          // name a player binds to a setter
    AnimationCurve<float> curve;  // values over time
};

struct AnimationEvent {
    float time = 0.0f;     // seconds from the clip's start
    std::string function;  // operation called on the object's components
    std::string argument;  // its text argument
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name, float length = -1.0f,
                           WrapMode wrapMode = WrapMode::Once);

    const std::string& name() const { return name_; }
    // Seconds; by default the time of the last key or event.
    float length() const;
    void setLength(float seconds) { length_ = seconds; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }
    bool isLooping() const {
        return wrapMode_ == WrapMode::Loop || wrapMode_ == WrapMode::PingPong;
    }

    AnimationClip& addTrack(TransformTrack track);
    AnimationClip& localPosition(std::string path, std::vector<Keyframe<Vector3>> keys);
    AnimationClip& localScale(std::string path, std::vector<Keyframe<Vector3>> keys);
    AnimationClip& localEulerAngles(std::string path, std::vector<Keyframe<Vector3>> keys);
    AnimationClip& floatChannel(std::string channel, std::vector<Keyframe<float>> keys);
    AnimationClip& addEvent(float time, std::string function, std::string argument = {});

    const std::vector<TransformTrack>& transformTracks() const { return transformTracks_; }
    const std::vector<FloatTrack>& floatTracks() const { return floatTracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Maps a play time (seconds, growing without bound) into the clip for sampling.
    float wrapTime(float time, WrapMode mode) const;

private:
    std::string name_;
    float length_;
    WrapMode wrapMode_;
    std::vector<TransformTrack> transformTracks_;
    std::vector<FloatTrack> floatTracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace sw
