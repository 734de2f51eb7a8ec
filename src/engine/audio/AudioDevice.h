#pragma once
// The process-wide OpenAL device and context.
//
// open() opens the default output device. Without a sound card that fails: the device then
// stays closed and every AudioSource keeps its state (playing, time, pitch, volume) by itself,
// so the game carries on silently. openLoopback() opens a device that renders only when asked
// (render()), which makes audio deterministic for tests and for writing sounds to files.
//
// Everything here runs on the main thread.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sw {

class AudioClip;

class AudioDevice {
public:
    // Something that holds OpenAL objects (sources) and must drop them before the context
    // goes away; it re-creates them on its own once a device is open again.
    class User {
    public:
        virtual void releaseAudio() = 0;

    protected:
        ~User() = default;
    };

    static AudioDevice& instance();

    // Opens the default output device; false (logged) when there is none.
    bool open();
    // Opens a loopback device mixing stereo float samples at sampleRate.
    bool openLoopback(int sampleRate = 44100);
    void close();

    bool isOpen() const { return context_ != nullptr; }
    bool isLoopback() const { return loopback_; }
    int sampleRate() const { return sampleRate_; }
    // Grows on every successful open; OpenAL objects from an older generation are gone.
    uint64_t generation() const { return generation_; }

    // Loopback only: mixes the next frames stereo frames (interleaved left, right). Returns
    // an empty vector when no loopback device is open.
    std::vector<float> render(int frames);

    // Overall output gain (OpenAL listener gain) in 0..1, kept across opens.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    // The OpenAL buffer holding a clip, uploaded on first use; 0 when closed.
    unsigned bufferFor(const AudioClip& clip);

    void addUser(User* user);
    void removeUser(User* user);

    // Called when a clip is freed: drops its buffer if a device is open.
    static void forgetClip(uint64_t clipId);

    ~AudioDevice();

private:
    AudioDevice() = default;
    bool finishOpen(void* device, const int* attributes, bool loopback, const char* what);

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    bool loopback_ = false;
    int sampleRate_ = 0;
    uint64_t generation_ = 0;
    float masterVolume_ = 1.0f;
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT
    std::unordered_map<uint64_t, unsigned> buffers_;
    std::vector<User*> users_;
};

}  // namespace sw
