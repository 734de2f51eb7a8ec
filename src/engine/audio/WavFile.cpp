/*
 * Turns float samples into a 16-bit PCM WAV file with a fixed 44-byte header. The vector overload
 * checks layout and size before it opens the file, so a rejected call leaves an existing file
 * untouched, then writes header and samples; the clip overload passes on to it with one channel.
 * Multi-byte numbers go out low byte first, as the format demands, whatever the host's byte order.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace sw {

namespace {
void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.write(b, 4);
}
}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, int channels,
              int sampleRate) {
    if (channels < 1 || sampleRate <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
        Log::error("writeWav: bad layout for ", path);
        return false;
    }
    const uint64_t dataBytes = samples.size() * 2;
    // The RIFF size field has 32 bits and counts the 36 header bytes that follow it as well as the
    // data.
    if (dataBytes > 0xFFFFFFFFull - 36) {
        Log::error("writeWav: too long for a WAV file: ", path);
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::error("writeWav: cannot open ", path);
        return false;
    }
    out.write("RIFF", 4);
    put32(out, static_cast<uint32_t>(36 + dataBytes));
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<uint16_t>(channels));
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, static_cast<uint32_t>(dataBytes));
    std::vector<char> pcm(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends symmetric: 1 gives 32767 and -1 gives -32767. 0.5 gives
        // 16383.5, which rounds to 16384 and is stored as the bytes 00 40.
        const auto v = static_cast<int16_t>(std::lround(s * 32767.0f));
        pcm[2 * i] = static_cast<char>(v & 0xff);
        pcm[2 * i + 1] = static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xff);
    }
    out.write(pcm.data(), static_cast<std::streamsize>(pcm.size()));
    // Flushing first makes a failed buffered write show up in the check below.
    out.flush();
    if (!out) {
        Log::error("writeWav: write failed for ", path);
        return false;
    }
    return true;
}

bool writeWav(const std::string& path, const AudioClip& clip) {
    return writeWav(path, clip.samples(), 1, clip.sampleRate());
}

}  // namespace sw
