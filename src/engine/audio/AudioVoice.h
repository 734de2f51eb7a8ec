#pragma once
// One sound being played: a clip, a play head and, while a device is open, the OpenAL source
// that makes it audible. Without a device the voice keeps the play head itself (advance()), so
// playing, pausing, seeking and the end of a clip behave the same with or without sound.
// AudioSource owns one voice for its clip and one per overlapping one-shot.

#include <cstdint>
#include <memory>

#include "engine/core/Vector.h"

namespace sw {

class AudioClip;

// What the owning source asks of the voice.
struct VoiceParams {
    float gain = 1.0f;           // 0 when muted
    float pitch = 1.0f;          // playback rate; values below 0 play as 0
    bool loop = false;           // wrap at the clip's loop end instead of stopping
    bool spatial = false;        // positioned in the world (else heard in the head, unattenuated)
    Vector3 position{};          // world position (engine axes) when spatial
    float minDistance = 1.0f;    // full volume up to this distance
    float maxDistance = 500.0f;  // no further attenuation beyond this distance
};

class AudioVoice {
public:
    AudioVoice() = default;
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Starts clip at atTime seconds (replacing whatever played).
    void start(std::shared_ptr<AudioClip> clip, float atTime, const VoiceParams& params);
    void stop();
    void pause();
    void resume();

    // Playing and not paused.
    bool playing() const;
    bool paused() const { return paused_; }
    // Play head in clip seconds.
    float time() const;
    void setTime(float seconds);
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }

    // Pushes changed parameters to OpenAL.
    void apply(const VoiceParams& params);
    // Once per frame: moves the play head by dt real seconds when no device plays it, and
    // gives the voice an OpenAL source when a device has been opened since it started.
    void advance(float dt, const VoiceParams& params);
    // Drops the OpenAL source (the device is closing), keeping the play head.
    void releaseAudio();
    bool hasSource() const { return source_ != 0; }

private:
    bool acquireSource(const VoiceParams& params);
    void pushParams(const VoiceParams& params);
    void deleteSource();
    // Reads the OpenAL state back into the play head fields.
    void syncFromSource() const;

    std::shared_ptr<AudioClip> clip_;
    mutable bool playing_ = false;  // started and neither stopped nor ended (paused included)
    bool paused_ = false;
    mutable float pos_ = 0.0f;  // play head while no source plays it
    unsigned source_ = 0;       // ALuint, 0 when none
    VoiceParams last_{};
    uint64_t failedGeneration_ = 0;  // device generation in which getting a source failed
    bool pushed_ = false;            // last_ reflects what OpenAL has
};

}  // namespace sw
