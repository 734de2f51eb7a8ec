/*
 * Owns the OpenAL device and context and the table of uploaded clip buffers. open() and
 * openLoopback() differ in how they get a device, then share finishOpen(), which creates the
 * context and fills in the state. Both close the previous device first, so a failed open leaves
 * the object closed. close() takes things down in dependency order: the users' sources, the
 * buffers, the context, the device. A non-null context_ is the mark of an open device that the
 * other methods test.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace sw {

namespace {
// Lets forgetClip() reach the device without calling instance(), so freeing a clip neither creates
// the device nor touches one already destroyed at program exit.
AudioDevice* liveDevice = nullptr;

ALCdevice* asDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* asContext(void* p) {
    return static_cast<ALCcontext*>(p);
}
}  // namespace

AudioDevice& AudioDevice::instance() {
    static AudioDevice device;
    liveDevice = &device;
    return device;
}

AudioDevice::~AudioDevice() {
    // Runs before liveDevice is cleared, while the users and buffers can still be released through
    // a live context.
    close();
    liveDevice = nullptr;
}

bool AudioDevice::open() {
    close();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::warning("Audio: no output device, sound is off");
        return false;
    }
    return finishOpen(device, nullptr, false, "output");
}

bool AudioDevice::openLoopback(int sampleRate) {
    close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::warning("Audio: the loopback extension is missing");
        return false;
    }
    // The loopback calls belong to an extension, so their addresses are fetched at run time
    // instead of being linked.
    auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supportedFn = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    // Kept for render(). It is set before the device is known to open, which is why render() also
    // tests loopback_.
    renderSamples_ = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openFn || !supportedFn || !renderSamples_) {
        Log::warning("Audio: the loopback functions are missing");
        return false;
    }
    ALCdevice* device = openFn(nullptr);
    if (!device) {
        Log::warning("Audio: cannot open a loopback device");
        return false;
    }
    // The format must be checked before the context is created with it. The device is not yet
    // stored in device_, so close() would not free it and this path has to.
    if (!supportedFn(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        Log::warning("Audio: loopback format stereo float at ", sampleRate, " Hz unsupported");
        alcCloseDevice(device);
        return false;
    }
    // Plain stereo panning without HRTF or limiter, so rendered levels follow the gains.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    return finishOpen(device, attributes, true, "loopback");
}

// Takes over the opened device: on failure it is closed here, on success it is stored for close().
// The members are written only after the context is current, so a failure leaves the closed state
// intact.
bool AudioDevice::finishOpen(void* device, const int* attributes, bool loopback, const char* what) {
    ALCcontext* context = alcCreateContext(asDevice(device), attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::warning("Audio: cannot create a context on the ", what, " device");
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(asDevice(device));
        return false;
    }
    device_ = device;
    context_ = context;
    loopback_ = loopback;
    // The rate is asked back from the device, since an output device may run at another rate than
    // expected.
    ALCint rate = 0;
    alcGetIntegerv(asDevice(device), ALC_FREQUENCY, 1, &rate);
    sampleRate_ = rate;
    // Tells holders of OpenAL names that the ones they got from an earlier device no longer count.
    ++generation_;
    // The distance model and listener gain belong to the context, so they are set again on each
    // open. In this model a source is at full gain up to its minimum distance and stops fading at
    // its maximum.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, masterVolume_);
    Log::info("Audio: ", what, " device open at ", sampleRate_, " Hz");
    return true;
}

void AudioDevice::close() {
    if (!context_)
        return;
    // Sources first: a buffer still attached to a source cannot be deleted.
    std::vector<User*> users = users_;
    for (User* u : users)
        u->releaseAudio();
    // Needs the context to be current still, because OpenAL calls act on the current one.
    for (auto& [id, buffer] : buffers_)
        alDeleteBuffers(1, &buffer);
    buffers_.clear();
    // The context is detached before it is destroyed, and destroyed before the device closes, as a
    // device with a live context refuses to close.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(asContext(context_));
    alcCloseDevice(asDevice(device_));
    context_ = nullptr;
    device_ = nullptr;
    loopback_ = false;
    sampleRate_ = 0;
    renderSamples_ = nullptr;
}

std::vector<float> AudioDevice::render(int frames) {
    if (!loopback_ || !renderSamples_ || frames <= 0)
        return {};
    // Two floats per frame, left and right: 512 frames need 1024 floats.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(asDevice(device_), out.data(), frames);
    return out;
}

void AudioDevice::setMasterVolume(float volume) {
    // Stored even while closed; finishOpen() applies it to the next context.
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (context_)
        alListenerf(AL_GAIN, masterVolume_);
}

// Returns the cached buffer or uploads the clip. Failures are not cached, so a later call tries
// again. The buffer belongs to the device and goes away in close() or forgetClip().
unsigned AudioDevice::bufferFor(const AudioClip& clip) {
    if (!context_ || clip.sampleCount() == 0)
        return 0;
    if (auto it = buffers_.find(clip.id()); it != buffers_.end())
        return it->second;

    ALuint buffer = 0;
    // Clears an error left by earlier calls, so the checks below report on this upload alone.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        Log::error("Audio: cannot create a buffer for ", clip.name());
        return 0;
    }
    // This is where a deferred clip has its samples made, so the first use can take longer.
    const auto& s = clip.samples();
    if (alIsExtensionPresent("AL_EXT_FLOAT32")) {
        std::vector<float> clamped(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            clamped[i] = std::clamp(s[i], -1.0f, 1.0f);
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, clamped.data(),
                     static_cast<ALsizei>(clamped.size() * sizeof(float)), clip.sampleRate());
    } else {
        std::vector<int16_t> pcm(s.size());
        // Scaling by 32767 keeps both ends in range: 1 becomes 32767, where 32768 would overflow
        // int16_t.
        for (size_t i = 0; i < s.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f);
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.sampleRate());
    }
    // The default region covers the whole clip, which is how OpenAL loops a buffer anyway.
    if (clip.loopStart() != 0 || clip.loopEnd() != clip.sampleCount()) {
        if (alIsExtensionPresent("AL_SOFT_loop_points")) {
            const ALint points[2] = {static_cast<ALint>(clip.loopStart()),
                                     static_cast<ALint>(clip.loopEnd())};
            alBufferiv(buffer, AL_LOOP_POINTS_SOFT, points);
        } else {
            Log::warning("Audio: no loop points extension, ", clip.name(), " loops whole");
        }
    }
    // Covers the data and the loop points together, as OpenAL keeps the first error until it is
    // read.
    if (alGetError() != AL_NO_ERROR) {
        Log::error("Audio: cannot upload ", clip.name());
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(clip.id(), buffer);
    return buffer;
}

void AudioDevice::addUser(User* user) {
    assert(user);
    // Adding a user twice keeps one entry, so close() calls it once.
    if (std::find(users_.begin(), users_.end(), user) == users_.end())
        users_.push_back(user);
}

void AudioDevice::removeUser(User* user) {
    users_.erase(std::remove(users_.begin(), users_.end(), user), users_.end());
}

void AudioDevice::forgetClip(uint64_t clipId) {
    AudioDevice* d = liveDevice;
    if (!d || !d->context_)
        return;
    // A clip that was never uploaded has no entry, which is normal.
    auto it = d->buffers_.find(clipId);
    if (it == d->buffers_.end())
        return;
    alDeleteBuffers(1, &it->second);
    d->buffers_.erase(it);
}

}  // namespace sw
