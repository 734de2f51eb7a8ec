/*
 * Measures the generated sounds as signals and checks the files written from them. The clip tests
 * look at loop seams, loudness, the engine's firing period and the click's decay, using the
 * helpers for loudness and channel splitting. The file tests write into a scratch directory and
 * read the result back with a small WAV parser of their own, so the writer is checked against the
 * byte layout and not against itself. The final test covers clips whose samples are made on
 * demand.
 */
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AudioTestScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundExport.h"
#include "engine/audio/WavFile.h"

namespace sw {
namespace {

using test::leftChannel;
using test::rms;

// Uses the directory from the environment variable if set, else the system's temporary one. It
// creates the "audio" directory but not the named entry, and nothing is removed afterwards.
std::filesystem::path scratch(const char* name) {
    const char* tmp = std::getenv("SITEWORK_TEST_TMP");
    std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
    dir /= "audio";
    std::filesystem::create_directories(dir);
    return dir / name;
}

struct LoopCase {
    const char* name;
    std::function<std::shared_ptr<AudioClip>()> make;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
    // instead of raw bytes.
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

class LoopingClipTest : public ::testing::TestWithParam<LoopCase> {};

// A loop's last sample must run into its first like any two neighbours do, or every pass
// through the loop clicks.
TEST_P(LoopingClipTest, JoinsSeamlesslyAndIsNeitherSilentNorClipped) {
    auto clip = GetParam().make();
    const auto& s = clip->samples();
    ASSERT_GT(s.size(), 1000u);
    double stepEnergy = 0;
    for (size_t i = 1; i < s.size(); ++i)
        stepEnergy += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    const double stepRms = std::sqrt(stepEnergy / double(s.size() - 1));
    // The jump across the seam is compared with the clip's own typical step, so a noisy clip may
    // have a larger one than a smooth clip.
    EXPECT_LT(std::fabs(s.back() - s.front()), 4.0 * stepRms);

    // The comparison is by magnitude, so the peak found may be negative; it needs fabs again
    // before the limit is checked.
    const float peak = *std::max_element(
        s.begin(), s.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_LE(std::fabs(peak), 1.0f);
    EXPECT_GT(rms(s), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Synth, LoopingClipTest,
                         ::testing::Values(LoopCase{"engine", SoundBank::engine},
                                           LoopCase{"turbo", SoundBank::turbo},
                                           LoopCase{"sand", SoundBank::sandPour},
                                           LoopCase{"music", SoundBank::music}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lag (in samples) of the first strong repetition of the loudness envelope within [lo, hi]:
// the firing period of the engine (stronger and weaker cylinders make two firings repeat
// better still, hence the first strong peak rather than the strongest).
int envelopePeriod(const std::vector<float>& s, int lo, int hi) {
    // The envelope is smooth: every 4th sample is enough.
    constexpr int kStep = 4;
    std::vector<double> env;
    double y = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // A one-pole low-pass over the rectified signal, which settles over roughly 50 samples.
        // That is slow enough to hide the waveform and fast enough to follow single firings.
        y += (std::fabs(s[i]) - y) * 0.02;
        if (i % kStep == 0)
            env.push_back(y);
    }
    double mean = 0;
    for (double v : env)
        mean += v;
    mean /= double(env.size());
    // Without taking out the mean, the constant part of the loudness would correlate at all lags
    // and bury the peaks.
    for (double& v : env)
        v -= mean;
    lo /= kStep;
    hi /= kStep;
    // One lag is computed on either side of the range, because the peak test looks at both
    // neighbours. That needs hi + 2 entries, and lo must be at least 4 so that lo - 1 isn't
    // negative after the division.
    std::vector<double> corr(hi + 2, 0.0);
    for (int lag = lo - 1; lag <= hi + 1; ++lag)
        for (size_t i = 0; i + lag < env.size(); ++i)
            corr[lag] += env[i] * env[i + lag];
    const double best = *std::max_element(corr.begin() + lo, corr.begin() + hi + 1);
    // Takes the first local maximum that reaches 60% of the best one. The result is a multiple of
    // 4 samples, and 0 means no peak was found.
    for (int lag = lo; lag <= hi; ++lag)
        if (corr[lag] >= 0.6 * best && corr[lag] >= corr[lag - 1] && corr[lag] >= corr[lag + 1])
            return lag * kStep;
    return 0;
}

TEST(EngineSound, FiresAtItsRateAndPitchScalesIt) {
    const int rate = SoundSynth::kSampleRate;
    const double firingPeriod = rate / SoundSynth::kEngineFiringHz;
    for (float pitch : {1.0f, 2.0f, 1.5f}) {
        std::vector<float> heard =
            leftChannel(renderThroughLoopback(SoundBank::engine(), pitch, 0.5f), 4096);
        ASSERT_FALSE(heard.empty());
        // One search range serves the three pitches, so it has to contain the longest period, at
        // pitch 1, and the shortest, at pitch 2. A step of 4 samples is at most 1.3% of a lag in
        // it, well inside the 4% tolerance.
        const int period = envelopePeriod(heard, 300, 1600);
        EXPECT_NEAR(period, firingPeriod / pitch, firingPeriod / pitch * 0.04) << "pitch " << pitch;
    }
}

TEST(ClickSound, IsShortAndDecaysToSilence) {
    auto click = SoundBank::click();
    const auto& s = click->samples();
    EXPECT_LT(click->length(), 0.1f);
    EXPECT_LT(std::fabs(s.front()), 0.05f);
    EXPECT_LT(std::fabs(s.back()), 1e-3f);
    double head = 0, total = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        total += double(s[i]) * s[i];
        if (i < size_t(0.02 * click->sampleRate()))
            head += double(s[i]) * s[i];
    }
    EXPECT_GT(head / total, 0.9) << "the energy sits in the first 20 ms";
}

// Reads a 16-bit PCM WAV written by writeWav: format fields and samples.
struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> data;
};
Wav readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    // Expects the plain 44-byte header with "data" at offset 36. A missing or short file, or
    // another layout, gives a default Wav with 0 channels and no samples, so the callers' checks
    // fail.
    if (b.size() < 44 || std::string(b.data(), 4) != "RIFF" ||
        std::string(b.data() + 8, 8) != "WAVEfmt ")
        return w;
    // WAV fields are little-endian. The casts to uint8_t keep a byte of 0x80 or more from being
    // sign-extended into the upper bits.
    auto u16 = [&](size_t o) { return int(uint8_t(b[o]) | uint8_t(b[o + 1]) << 8); };
    auto u32 = [&](size_t o) { return int(u16(o) | u16(o + 2) << 16); };
    w.channels = u16(22);
    w.rate = u32(24);
    w.bits = u16(34);
    const int bytes = u32(40);
    // The data size must account for the whole rest of the file. An empty Wav is returned here
    // because w already has its format fields filled in.
    if (std::string(b.data() + 36, 4) != "data" || size_t(bytes) + 44 != b.size())
        return Wav{};
    for (int i = 0; i < bytes / 2; ++i)
        w.data.push_back(int16_t(u16(44 + 2 * i)));
    return w;
}

TEST(WavFile, WritesSamplesAsPcm16) {
    auto clip = SoundSynth::sine(441.0f, 0.1f, 0.75f);
    const auto path = scratch("sine.wav");
    ASSERT_TRUE(writeWav(path.string(), *clip));
    Wav w = readWav(path);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, clip->sampleRate());
    EXPECT_EQ(w.bits, 16);
    ASSERT_EQ(w.data.size(), clip->sampleCount());
    for (size_t i = 0; i < w.data.size(); ++i)
        ASSERT_NEAR(w.data[i] / 32767.0f, clip->samples()[i], 1.0f / 32767.0f) << i;

    // Out-of-range samples are clamped, and a bad layout or place fails.
    ASSERT_TRUE(writeWav(path.string(), {2.0f, -3.0f}, 2, 8000));
    w = readWav(path);
    ASSERT_EQ(w.data.size(), 2u);
    EXPECT_EQ(w.data[0], 32767);
    // Clamping is symmetric: -3 becomes -32767 and not -32768, matching the scale of 32767 used
    // above.
    EXPECT_EQ(w.data[1], -32767);
    // Three samples don't divide into two-channel frames, so the call is refused.
    EXPECT_FALSE(writeWav(path.string(), {0.0f, 0.0f, 0.0f}, 2, 8000));
    EXPECT_FALSE(writeWav((scratch("missing") / "dir" / "x.wav").string(), *clip));
}

TEST(SoundFiles, WritesEveryClipAndTheEngineAtTwoPitches) {
    const auto dir = scratch("sounds");
    // Clears out earlier results, so old files can't satisfy the checks. It also means
    // writeSoundFiles has to create the directory itself.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(writeSoundFiles(dir.string(), 1.0f, 2.0f, 0.5f));
    for (const char* name : {"engine.wav", "turbo.wav", "click.wav", "sand.wav", "music.wav"}) {
        Wav w = readWav(dir / name);
        EXPECT_EQ(w.channels, 1) << name;
        EXPECT_FALSE(w.data.empty()) << name;
    }
    for (const char* name : {"engine_pitch_1.00.wav", "engine_pitch_2.00.wav"}) {
        Wav w = readWav(dir / name);
        EXPECT_EQ(w.channels, 2) << name;
        // Half a second at 44100 Hz is 22050 frames of two samples each.
        EXPECT_EQ(w.data.size(), 2u * 22050u) << name;
    }
}

}  // namespace
}  // namespace sw

// A deferred clip plays, loops and reports its length like any other; its samples are made
// once, when something needs them, and the music's declared length is the tune's.
TEST(DeferredClip, KnowsItsLengthAndMakesItsSamplesOnceOnFirstUse) {
    int made = 0;
    auto clip = sw::AudioClip::deferred("tone", 4410, 44100, [&made] {
        ++made;
        return std::vector<float>(4410, 0.25f);
    });
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(clip->sampleCount(), 4410u);
    EXPECT_EQ(clip->loopEnd(), 4410u);
    // Setting loop points, like asking for length or count, works from the declared numbers and
    // doesn't call the maker.
    clip->setLoopPoints(441, 4410);
    EXPECT_EQ(clip->loopStart(), 441u);
    EXPECT_FALSE(clip->samplesMade());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(clip->samples().size(), 4410u);
    EXPECT_EQ(clip->samples()[100], 0.25f);
    EXPECT_TRUE(clip->samplesMade());
    // samples() has been called twice by now, yet the maker ran once: the first result is kept.
    EXPECT_EQ(made, 1);

    // A maker that gets the length wrong still yields a clip of the declared length.
    auto shortClip =
        sw::AudioClip::deferred("short", 100, 44100, [] { return std::vector<float>(50, 1.0f); });
    // The 50 samples made are filled up with zeros to the declared 100, so code that relies on
    // sampleCount() stays within the data.
    EXPECT_EQ(shortClip->samples().size(), 100u);
    EXPECT_EQ(shortClip->samples()[99], 0.0f);

    // The music's length is declared apart from the tune that makes its samples. If the two
    // drifted apart, the tune would be cut or padded and its loop would no longer join.
    EXPECT_EQ(sw::SoundBank::music()->sampleCount(),
              sw::SoundSynth::backgroundTune()->sampleCount());
}
