#pragma once
// Writing sounds to 16-bit PCM WAV files (to listen to the synthesised sounds outside the
// game and to check them with audio tools).

#include <string>
#include <vector>

namespace sw {

class AudioClip;

// Writes interleaved samples (-1..1, clamped) with the given channel count and rate. False
// (logged) when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples, int channels,
              int sampleRate);
// Writes a clip as a mono file.
bool writeWav(const std::string& path, const AudioClip& clip);

}  // namespace sw
