/*
 * Plays one clip through an OpenAL source or, while there is none, by moving a play head in
 * software. start() sets the play state and then tries for a source; advance() tries later if a
 * device opens, and after a failure waits for another device generation. While a source exists
 * OpenAL holds the true position, so syncFromSource() copies it back before playing() or time()
 * answers. pos_ carries the position across the loss of one source and the start of the next.
 */
#include "engine/audio/AudioVoice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace sw {

namespace {
// OpenAL is right-handed with -z forward; the engine is left-handed with +z forward.
void toAl(Vector3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
}  // namespace

AudioVoice::~AudioVoice() {
    deleteSource();
}

void AudioVoice::start(std::shared_ptr<AudioClip> clip, float atTime, const VoiceParams& params) {
    stop();
    clip_ = std::move(clip);
    if (!clip_)
        return;
    // acquireSource() reads paused_ and pos_, so the play state has to be complete before it is
    // called.
    playing_ = true;
    paused_ = false;
    pos_ = std::clamp(atTime, 0.0f, clip_->length());
    last_ = params;
    failedGeneration_ = 0;
    AudioDevice& device = AudioDevice::instance();
    if (device.isOpen() && !acquireSource(params))
        failedGeneration_ = device.generation();
}

void AudioVoice::stop() {
    deleteSource();
    playing_ = false;
    paused_ = false;
    pos_ = 0.0f;
}

void AudioVoice::pause() {
    // playing() syncs first, so a clip that has just ended is not marked as paused.
    if (!playing())
        return;
    paused_ = true;
    if (source_)
        alSourcePause(source_);
}

void AudioVoice::resume() {
    if (!paused_)
        return;
    paused_ = false;
    if (source_)
        alSourcePlay(source_);
}

void AudioVoice::syncFromSource() const {
    if (!source_)
        return;
    // Preset to stopped: if the query fails and writes nothing, the voice counts as ended.
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
        playing_ = false;
        pos_ = 0.0f;
        return;
    }
    ALfloat t = 0.0f;
    alGetSourcef(source_, AL_SEC_OFFSET, &t);
    pos_ = t;
}

bool AudioVoice::playing() const {
    syncFromSource();
    return playing_ && !paused_;
}

float AudioVoice::time() const {
    syncFromSource();
    return pos_;
}

void AudioVoice::setTime(float seconds) {
    if (!clip_)
        return;
    pos_ = std::clamp(seconds, 0.0f, clip_->length());
    if (source_)
        alSourcef(source_, AL_SEC_OFFSET, pos_);
}

void AudioVoice::apply(const VoiceParams& params) {
    last_ = params;
    if (source_)
        pushParams(params);
}

void AudioVoice::pushParams(const VoiceParams& p) {
    // A stopped play head would hold one sample as a constant offset: silence it instead.
    alSourcef(source_, AL_GAIN, p.pitch > 0.0f ? std::max(p.gain, 0.0f) : 0.0f);
    alSourcef(source_, AL_PITCH, std::max(p.pitch, 0.0f));
    alSourcei(source_, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // A voice heard in the head sits at the origin relative to the listener, so it follows the
    // listener without updates.
    alSourcei(source_, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    float pos[3] = {0, 0, 0};
    if (p.spatial)
        toAl(p.position, pos);
    alSourcefv(source_, AL_POSITION, pos);
    alSourcef(source_, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
    // Keeps the range from inverting: a minimum of 10 with a maximum of 5 gives 10.
    alSourcef(source_, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
    alSourcef(source_, AL_ROLLOFF_FACTOR, p.spatial ? 1.0f : 0.0f);
    last_ = p;
    pushed_ = true;
}

void AudioVoice::advance(float dt, const VoiceParams& params) {
    // Compared before last_ is overwritten below. Position counts only for spatial voices, since
    // the others are pushed at the origin wherever their object moves.
    const bool changed = !pushed_ || params.gain != last_.gain || params.pitch != last_.pitch ||
                         params.loop != last_.loop || params.spatial != last_.spatial ||
                         (params.spatial && !(params.position == last_.position));
    last_ = params;
    if (!playing_ || !clip_)
        return;
    AudioDevice& device = AudioDevice::instance();
    // Without a source (none yet, or none to be had from this device) the play head is ours.
    if (!source_ && device.isOpen() && failedGeneration_ != device.generation()) {
        // A new source already has these parameters and starts at pos_, so this frame's dt is not
        // added.
        if (acquireSource(params))
            return;
        failedGeneration_ = device.generation();
    }
    if (source_) {
        if (changed)
            pushParams(params);
        return;
    }
    if (paused_)
        return;
    pos_ += dt * std::max(params.pitch, 0.0f);
    const double rate = clip_->sampleRate();
    const float end = static_cast<float>(clip_->loopEnd() / rate);
    if (params.loop) {
        const float start = static_cast<float>(clip_->loopStart() / rate);
        const float span = end - start;
        // Keeps the overshoot when wrapping: with a loop from 1 s to 3 s, 3.5 becomes 1 +
        // fmod(2.5, 2) = 1.5. An empty loop is skipped because fmod by zero gives NaN.
        if (pos_ >= end && span > 0.0f)
            pos_ = start + std::fmod(pos_ - start, span);
    } else if (pos_ >= clip_->length()) {
        playing_ = false;
        pos_ = 0.0f;
    }
}

bool AudioVoice::acquireSource(const VoiceParams& params) {
    AudioDevice& device = AudioDevice::instance();
    const unsigned buffer = device.bufferFor(*clip_);
    if (!buffer)
        return false;
    // Clears any earlier error, which would otherwise be taken for a failure of alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::warning("Audio: out of sources, ", clip_->name(), " plays silently");
        return false;
    }
    source_ = source;
    pushed_ = false;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    pushParams(params);
    const float at = pos_;
    if (paused_) {
        alSourcef(source_, AL_SEC_OFFSET, at);
        alSourcePause(source_);
    } else {
        alSourcePlay(source_);
        if (at > 0.0f)
            alSourcef(source_, AL_SEC_OFFSET, at);
    }
    return true;
}

void AudioVoice::releaseAudio() {
    if (!source_)
        return;
    // The position is lost with the source, so it is read first; playing_ and paused_ stay, and
    // advance() carries on from there.
    syncFromSource();
    deleteSource();
}

void AudioVoice::deleteSource() {
    if (!source_)
        return;
    // OpenAL refuses to change the buffer of a playing or paused source, so the stop comes first.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    source_ = 0;
    pushed_ = false;
}

}  // namespace sw
