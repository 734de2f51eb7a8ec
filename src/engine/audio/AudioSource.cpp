/*
 * Plays one main clip and any number of overlapping one-shots, each through its own AudioVoice.
 * The source keeps the settings, and params() turns them into the values that voices take. Setters
 * push changes to the running voices at once, while update() advances the voices with fresh
 * values, so a moving object carries its sound along. The source registers with AudioDevice, which
 * calls releaseAudio() before its context goes away.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sw {

AudioSource::AudioSource() {
    AudioDevice::instance().addUser(this);
}

AudioSource::~AudioSource() {
    // Must happen before the object is gone, or close() would call a dead user.
    AudioDevice::instance().removeUser(this);
    // The voices delete their OpenAL sources themselves.
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_)
        return;
    // Stops the old clip before it is let go. Setting the same clip again returns above and leaves
    // playback running.
    main_.stop();
    clip_ = std::move(clip);
}

// Leaves p.loop alone: callers that drive main_ set it themselves, so loop_ does not reach
// one-shots.
VoiceParams AudioSource::params(float volumeScale) const {
    VoiceParams p;
    // A volume of 0.5 with a one-shot scale of 1.5 gives 0.75. Muting sets the gain to 0 but does
    // not stop or pause the voice.
    p.gain = mute_ ? 0.0f : volume_ * volumeScale;
    p.pitch = pitch_;
    // The blend acts as a switch at 0.5, not as a mix: 0.4 plays flat and 0.5 plays in space.
    p.spatial = spatialBlend_ >= 0.5f;
    if (p.spatial)
        p.position = transform().position();
    p.minDistance = minDistance_;
    p.maxDistance = maxDistance_;
    return p;
}

void AudioSource::play() {
    // A source without a clip has nothing to play (a scene may leave one empty): not an error.
    if (!clip_)
        return;
    VoiceParams p = params();
    p.loop = loop_;
    main_.start(clip_, 0.0f, p);
}

void AudioSource::stop() {
    main_.stop();
    oneShots_.clear();
}

void AudioSource::pause() {
    main_.pause();
    for (auto& s : oneShots_)
        s.voice->pause();
}

void AudioSource::unPause() {
    main_.resume();
    for (auto& s : oneShots_)
        s.voice->resume();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::warning("AudioSource: playOneShot without a clip");
        return;
    }
    // The scale is kept beside the voice because later updates recompute the gain from it. The
    // voice is held by pointer, so it stays put when the vector grows or shrinks.
    OneShot shot{std::make_unique<AudioVoice>(), std::max(volumeScale, 0.0f)};
    shot.voice->start(std::move(clip), 0.0f, params(shot.volumeScale));
    oneShots_.push_back(std::move(shot));
}

bool AudioSource::isPlaying() const {
    return main_.playing();
}

int AudioSource::oneShotCount() const {
    int n = 0;
    // Finished voices stay in the list until the next update(), so they are filtered out here
    // instead of using the size.
    for (auto& s : oneShots_)
        if (s.voice->playing() || s.voice->paused())
            ++n;
    return n;
}

void AudioSource::pushParams() {
    VoiceParams p = params();
    p.loop = loop_;
    main_.apply(p);
    // One-shots follow volume, pitch and mute changes too, each with its own scale.
    for (auto& s : oneShots_)
        s.voice->apply(params(s.volumeScale));
}

void AudioSource::setLoop(bool loop) {
    if (loop == loop_)
        return;
    loop_ = loop;
    pushParams();
}

void AudioSource::setPitch(float pitch) {
    if (pitch == pitch_)
        return;
    pitch_ = pitch;
    pushParams();
}

void AudioSource::setVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == volume_)
        return;
    volume_ = volume;
    pushParams();
}

void AudioSource::setMute(bool mute) {
    // Game code re-applies the mute every frame; only a change reaches OpenAL.
    if (mute == mute_)
        return;
    mute_ = mute;
    pushParams();
}

void AudioSource::setSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    pushParams();
}

void AudioSource::setDistances(float minDistance, float maxDistance) {
    minDistance_ = std::max(minDistance, 0.0f);
    // Keeps the maximum from falling below the minimum: (5, 2) is stored as 5 and 5.
    maxDistance_ = std::max(maxDistance, minDistance_);
    pushParams();
}

void AudioSource::onEnable() {
    // Runs on each enabling, not just the first, and onDisable() stops the sound in between.
    if (playOnAwake_ && clip_)
        play();
}

void AudioSource::update() {
    // Unscaled time, so voices keep advancing when the game's time scale is 0.
    const float dt = Time::unscaledDeltaTime();
    VoiceParams p = params();
    p.loop = loop_;
    main_.advance(dt, p);
    for (auto& s : oneShots_)
        s.voice->advance(dt, params(s.volumeScale));
    // Comes after advance(), so a one-shot that ends in this step goes in the same frame. Paused
    // ones are not playing either but must stay for unPause().
    std::erase_if(oneShots_,
                  [](const OneShot& s) { return !s.voice->playing() && !s.voice->paused(); });
}

void AudioSource::onDisable() {
    stop();
}

// Releases the voices' OpenAL side but keeps the one-shot list, unlike stop().
void AudioSource::releaseAudio() {
    main_.releaseAudio();
    for (auto& s : oneShots_)
        s.voice->releaseAudio();
}

}  // namespace sw
