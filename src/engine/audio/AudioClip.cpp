/*
 * Holds the samples of a sound, either given at construction or made on the first call to
 * samples(). The factories all end in the one constructor, and deferred() then fills in the
 * promised length and the maker. Length and loop checks use sampleCount_, so they work before the
 * samples exist. The id ties a clip to its buffer in AudioDevice, which the destructor asks to
 * drop it.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cassert>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace sw {

namespace {
// Atomic, so clips built on different threads get different ids. Ids are not reused, unlike
// addresses, so a new clip cannot be taken for a freed one in the device's buffer table.
std::atomic<uint64_t> nextClipId{1};
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, std::vector<float> samples,
                                                int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, const int16_t* samples,
                                                size_t count, int sampleRate) {
    std::vector<float> f(count);
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 ends just below 1.
    for (size_t i = 0; i < count; ++i)
        f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return fromFloat(std::move(name), std::move(f), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::deferred(std::string name, size_t sampleCount, int sampleRate,
                                               std::function<std::vector<float>()> make) {
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, sampleRate);
    // The constructor saw an empty vector and set both the count and the loop end to 0, so both
    // are replaced here.
    clip->sampleCount_ = sampleCount;
    clip->loopEnd_ = sampleCount;
    clip->make_ = std::move(make);
    return clip;
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      id_(nextClipId++),
      samples_(std::move(samples)),
      sampleCount_(samples_.size()),
      sampleRate_(sampleRate),
      loopEnd_(samples_.size()) {
    assert(sampleRate_ > 0);
}

const std::vector<float>& AudioClip::samples() const {
    // Threads that arrive while the samples are being made wait here, then read the same vector.
    // If make_ throws, the flag stays unset and the next call tries again.
    std::call_once(made_, [this] {
        if (!make_)
            return;
        samples_ = make_();
        // Frees whatever the maker had captured.
        make_ = nullptr;
        if (samples_.size() != sampleCount_) {
            Log::warning("AudioClip ", name_, ": made ", samples_.size(), " samples instead of ",
                         sampleCount_);
            samples_.resize(sampleCount_, 0.0f);
        }
    });
    return samples_;
}

bool AudioClip::samplesMade() const {
    // A clip of zero length counts as made, since its vector stays empty.
    return sampleCount_ == 0 || !samples_.empty();
}

AudioClip::~AudioClip() {
    AudioDevice::forgetClip(id_);
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(sampleCount_) / sampleRate_);
}

void AudioClip::setLoopPoints(size_t start, size_t end) {
    // With 1000 samples, the points 200..1200 are refused and the loop becomes 0..1000. An empty
    // region is refused too.
    if (start >= end || end > sampleCount_) {
        Log::warning("AudioClip ", name_, ": bad loop points ", start, "..", end,
                     ", looping the whole clip");
        start = 0;
        end = sampleCount_;
    }
    loopStart_ = start;
    loopEnd_ = end;
}

}  // namespace sw
