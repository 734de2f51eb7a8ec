/*
 * Renders a clip through a loopback device and saves the game's sounds as WAV files.
 * renderThroughLoopback() takes over the AudioDevice instance that voices also use, plays one
 * looping voice on it and then reopens the kind of device that was open before. writeSoundFiles()
 * writes the SoundBank clips as they are, then renders the engine clip at two pitches.
 */
#include "engine/audio/SoundExport.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace sw {

std::vector<float> renderThroughLoopback(const std::shared_ptr<AudioClip>& clip, float pitch,
                                         float seconds, float volume, int sampleRate) {
    if (!clip || seconds <= 0.0f)
        return {};
    AudioDevice& device = AudioDevice::instance();
    // Noted before openLoopback() changes the device's state.
    const bool wasOpen = device.isOpen();
    const bool wasLoopback = device.isLoopback();
    const int oldRate = device.sampleRate();
    if (!device.openLoopback(sampleRate))
        return {};
    std::vector<float> out;
    {
        // The voice lives in its own block so that its destructor deletes the OpenAL source before
        // the device closes.
        AudioVoice voice;
        VoiceParams params;
        params.gain = volume;
        params.pitch = pitch;
        // Lets a short clip fill the whole render: the 1.2 s engine loop runs 2.5 times in 3 s at
        // pitch 1.
        params.loop = true;
        voice.start(clip, 0.0f, params);
        out = device.render(static_cast<int>(seconds * static_cast<float>(sampleRate)));
    }
    device.close();
    if (wasOpen) {
        if (wasLoopback)
            device.openLoopback(oldRate);
        else
            device.open();
    }
    return out;
}

bool writeSoundFiles(const std::string& directory, float lowPitch, float highPitch, float seconds) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        Log::error("writeSoundFiles: cannot create ", directory, ": ", ec.message());
        return false;
    }
    const fs::path dir(directory);
    bool ok = true;
    // &= does not short-circuit, so one failed file does not keep the rest from being written.
    ok &= writeWav((dir / "engine.wav").string(), *SoundBank::engine());
    ok &= writeWav((dir / "turbo.wav").string(), *SoundBank::turbo());
    ok &= writeWav((dir / "click.wav").string(), *SoundBank::click());
    ok &= writeWav((dir / "sand.wav").string(), *SoundBank::sandPour());
    ok &= writeWav((dir / "music.wav").string(), *SoundBank::music());
    for (float pitch : {lowPitch, highPitch}) {
        const std::vector<float> stereo =
            renderThroughLoopback(SoundBank::engine(), pitch, seconds);
        if (stereo.empty()) {
            Log::error("writeSoundFiles: cannot render through a loopback device");
            return false;
        }
        char name[64];
        // Two decimals: pitch 1 gives engine_pitch_1.00.wav, and pitches that round alike share a
        // name.
        std::snprintf(name, sizeof name, "engine_pitch_%.2f.wav", pitch);
        // The rate must match the default sampleRate of renderThroughLoopback(), which the call
        // above relies on.
        ok &= writeWav((dir / name).string(), stereo, 2, 44100);
    }
    if (ok)
        Log::info("Sounds written to ", directory);
    return ok;
}

}  // namespace sw
