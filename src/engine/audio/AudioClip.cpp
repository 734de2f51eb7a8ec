#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cassert>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace sw {

namespace {
std::atomic<uint64_t> nextClipId{1};
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, std::vector<float> samples,
                                                int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, const int16_t* samples,
                                                size_t count, int sampleRate) {
    std::vector<float> f(count);
    for (size_t i = 0; i < count; ++i)
        f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return fromFloat(std::move(name), std::move(f), sampleRate);
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      id_(nextClipId++),
      samples_(std::move(samples)),
      sampleRate_(sampleRate),
      loopEnd_(samples_.size()) {
    assert(sampleRate_ > 0);
}

AudioClip::~AudioClip() {
    AudioDevice::forgetClip(id_);
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
}

void AudioClip::setLoopPoints(size_t start, size_t end) {
    if (start >= end || end > samples_.size()) {
        Log::warning("AudioClip ", name_, ": bad loop points ", start, "..", end,
                     ", looping the whole clip");
        start = 0;
        end = samples_.size();
    }
    loopStart_ = start;
    loopEnd_ = end;
}

}  // namespace sw
