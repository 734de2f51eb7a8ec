#pragma once
// Rendering clips through OpenAL without a sound card (a loopback device) and writing the
// game's sounds to WAV files, for listening to them and checking them with audio tools.

#include <memory>
#include <string>
#include <vector>

namespace sw {

class AudioClip;

// Plays clip (looping) at pitch and volume on a loopback device for the given seconds and
// returns the mixed stereo samples (interleaved). Any device open before is closed for the
// render and opened again afterwards. Empty when no loopback device can be opened.
std::vector<float> renderThroughLoopback(const std::shared_ptr<AudioClip>& clip, float pitch,
                                         float seconds, float volume = 1.0f,
                                         int sampleRate = 44100);

// Writes every synthesised sound into directory (created if missing): the raw clips
// (engine.wav, turbo.wav, click.wav, sand.wav, music.wav) and the engine loop rendered through
// OpenAL at lowPitch and highPitch (engine_pitch_<p>.wav, stereo, `seconds` long). Returns
// false (logged) if anything could not be written.
bool writeSoundFiles(const std::string& directory, float lowPitch = 1.0f, float highPitch = 2.0f,
                     float seconds = 3.0f);

}  // namespace sw
