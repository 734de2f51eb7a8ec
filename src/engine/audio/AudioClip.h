#pragma once
// A mono PCM sound held in memory: the samples (float, -1..1), their rate and an optional loop
// region. Clips are shared (std::shared_ptr) between the sources that play them; the audio
// device uploads each clip to one OpenAL buffer on first use.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sw {

class AudioClip {
public:
    // Builds a clip from float samples in -1..1 (values outside are clamped on upload).
    static std::shared_ptr<AudioClip> fromFloat(std::string name, std::vector<float> samples,
                                                int sampleRate);
    // Builds a clip from signed 16-bit samples.
    static std::shared_ptr<AudioClip> fromPcm16(std::string name, const int16_t* samples,
                                                size_t count, int sampleRate);

    // A clip of a known length whose samples are made on first use (the upload to an open
    // device, a file write), by whichever thread asks first: a run without sound never pays
    // for them. make must return sampleCount samples (the clip is padded or cut to it).
    static std::shared_ptr<AudioClip> deferred(std::string name, size_t sampleCount, int sampleRate,
                                               std::function<std::vector<float>()> make);

    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    uint64_t id() const { return id_; }
    int sampleRate() const { return sampleRate_; }
    int frequency() const { return sampleRate_; }
    size_t sampleCount() const { return sampleCount_; }
    int channels() const { return 1; }
    // Duration in seconds at pitch 1.
    float length() const;
    const std::vector<float>& samples() const;
    // Whether the samples exist yet (always, but for a deferred clip not yet used).
    bool samplesMade() const;

    // Loop region in samples, [start, end). By default the whole clip. A looping source plays
    // up to end, then continues from start. Set before the clip is first played.
    void setLoopPoints(size_t start, size_t end);
    size_t loopStart() const { return loopStart_; }
    size_t loopEnd() const { return loopEnd_; }

private:
    std::string name_;
    uint64_t id_;
    mutable std::vector<float> samples_;
    size_t sampleCount_;
    int sampleRate_;
    mutable std::function<std::vector<float>()> make_;  // set until a deferred clip is made
    mutable std::once_flag made_;
    size_t loopStart_ = 0;
    size_t loopEnd_ = 0;
};

}  // namespace sw
