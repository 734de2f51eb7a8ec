#pragma once
// The simple animation player: named clips played one at a time, each with its own speed,
// time and wrap mode, and clip events that call named operations on the object's components
// (an event "ResetRay" calls the operation "ResetRay" of every component defining it).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationBinder.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace sw {

// The playback state of one clip of an Animation.
struct AnimationState {
    std::string name;                           // name the clip was added under
    std::shared_ptr<const AnimationClip> clip;  // the clip
    float speed = 1.0f;                         // playback rate
    float time = 0.0f;                          // seconds played (grows across loops)
    WrapMode wrapMode = WrapMode::Default;      // Default: the Animation's, then the clip's
    bool enabled = false;                       // playing
    bool fresh = false;                         // just started: events at time 0 are due
    float length() const { return clip ? clip->length() : 0.0f; }
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
};

class Animation : public Component {
public:
    // Adds clip under name (the clip's own name when empty); the first one added is the
    // default clip unless setClip chooses another.
    void addClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void setClip(const std::string& name) { defaultClip_ = name; }
    const std::string& clipName() const { return defaultClip_; }
    int clipCount() const { return static_cast<int>(states_.size()); }

    // Plays the named clip (the default clip when empty) from its beginning, stopping the
    // others. False when there is no such clip.
    bool play(const std::string& name = {});
    void stop();
    void stop(const std::string& name);
    void rewind(const std::string& name);
    bool isPlaying() const;
    bool isPlaying(const std::string& name) const;
    // The state of a clip, or null.
    AnimationState* state(const std::string& name);

    // Applies to clips whose state says Default.
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }
    bool playAutomatically() const { return playAutomatically_; }
    void setPlayAutomatically(bool on) { playAutomatically_ = on; }
    // Real time instead of scaled game time.
    bool unscaledTime() const { return unscaledTime_; }
    void setUnscaledTime(bool on) { unscaledTime_ = on; }

    void bindFloat(const std::string& channel, std::function<void(float)> setter);

    // Advances the playing clips by dt seconds (update() calls this with the frame's time).
    void step(float dt);

    void start() override;
    void update() override;

private:
    WrapMode effectiveWrap(const AnimationState& s) const;
    AnimationBinder& binder();

    std::vector<AnimationState> states_;
    std::string defaultClip_;
    WrapMode wrapMode_ = WrapMode::Default;
    bool playAutomatically_ = true;
    bool unscaledTime_ = false;
    std::unique_ptr<AnimationBinder> binder_;
};

}  // namespace sw
