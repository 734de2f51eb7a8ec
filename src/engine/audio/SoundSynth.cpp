#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace sw {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = SoundSynth::kSampleRate;

// Small deterministic generator, so every run synthesises the same samples.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Uniform in [0, 1).
    double uniform() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }
    // Uniform in [-1, 1).
    double bipolar() { return uniform() * 2.0 - 1.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state_;
};

// Second-order filter (the usual cookbook forms).
class Biquad {
public:
    static Biquad lowPass(double f, double q) { return make(f, q, Kind::Low, 0.0); }
    static Biquad highPass(double f, double q) { return make(f, q, Kind::High, 0.0); }
    static Biquad bandPass(double f, double q) { return make(f, q, Kind::Band, 0.0); }
    static Biquad peak(double f, double q, double gainDb) { return make(f, q, Kind::Peak, gainDb); }

    double process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    enum class Kind { Low, High, Band, Peak };
    static Biquad make(double f, double q, Kind kind, double gainDb) {
        Biquad b;
        const double w = kTwoPi * f / kRate;
        const double cw = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
        switch (kind) {
            case Kind::Low:
                b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
                a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
                break;
            case Kind::High:
                b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
                a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
                break;
            case Kind::Band:
                b0 = alpha, b1 = 0, b2 = -alpha;
                a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
                break;
            case Kind::Peak: {
                const double a = std::pow(10.0, gainDb / 40.0);
                b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
                a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
                break;
            }
        }
        b.b0_ = b0 / a0, b.b1_ = b1 / a0, b.b2_ = b2 / a0, b.a1_ = a1 / a0, b.a2_ = a2 / a0;
        return b;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

using Buffer = std::vector<double>;

// Adds v at index i of a loop buffer, wrapping around its end.
inline void addWrapped(Buffer& buf, long long i, double v) {
    const long long n = static_cast<long long>(buf.size());
    buf[static_cast<size_t>(((i % n) + n) % n)] += v;
}

// Writes a run of samples into a loop buffer from a start index on, wrapping at its end.
class LoopWriter {
public:
    LoopWriter(Buffer& buf, long long start) : buf_(buf) {
        const long long n = static_cast<long long>(buf.size());
        i_ = static_cast<size_t>(((start % n) + n) % n);
    }
    void add(double v) {
        buf_[i_] += v;
        if (++i_ == buf_.size())
            i_ = 0;
    }

private:
    Buffer& buf_;
    size_t i_;
};

// exp(-t / tau) advanced one sample at a time.
class Decay {
public:
    explicit Decay(double tau) : step_(std::exp(-1.0 / (tau * kRate))) {}
    double next() {
        const double v = value_;
        value_ *= step_;
        return v;
    }

private:
    double value_ = 1.0;
    double step_;
};

// A sine and cosine of a steadily turning phase, by rotation instead of library calls.
class Phasor {
public:
    explicit Phasor(double hz)
        : dc_(std::cos(kTwoPi * hz / kRate)), ds_(std::sin(kTwoPi * hz / kRate)) {}
    double sin() const { return s_; }
    double cos() const { return c_; }
    void advance() {
        const double c = c_ * dc_ - s_ * ds_;
        s_ = s_ * dc_ + c_ * ds_;
        c_ = c;
    }

private:
    double dc_, ds_;
    double c_ = 1.0, s_ = 0.0;
};

// Runs a chain of filters over a loop twice and keeps the second pass: the filters then enter
// the loop in the state they leave it, so the filtered loop is seamless too.
template <class... Filters>
void filterLoop(Buffer& buf, Filters... filters) {
    Buffer out(buf.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < buf.size(); ++i) {
            double x = buf[i];
            ((x = filters.process(x)), ...);
            if (pass == 1)
                out[i] = x;
        }
    buf.swap(out);
}

// Filtered noise that loops: white noise filtered circularly.
template <class... Filters>
Buffer loopNoise(size_t n, uint64_t seed, Filters... filters) {
    Noise rng(seed);
    Buffer buf(n);
    for (auto& s : buf)
        s = rng.bipolar();
    filterLoop(buf, filters...);
    return buf;
}

double peakOf(const Buffer& buf) {
    double p = 0;
    for (double s : buf)
        p = std::max(p, std::fabs(s));
    return p;
}

double rmsOf(const Buffer& buf) {
    double e = 0;
    for (double s : buf)
        e += s * s;
    return buf.empty() ? 0.0 : std::sqrt(e / static_cast<double>(buf.size()));
}

// Damped sine burst with a short attack, added at start (in samples, may be fractional).
// Loops wrap the tail around to the start; one-shots cut it at the end.
enum class Tail { Wrap, Cut };
void addDampedSine(Buffer& buf, double start, double freq, double amp, double tau,
                   double attack = 0.0005, double phase = 0.0, Tail tail = Tail::Wrap) {
    const long long first = static_cast<long long>(std::ceil(start));
    // Nine time constants: the cut-off lies 78 dB down, below hearing in the mix.
    long long count = static_cast<long long>(tau * 9.0 * kRate);
    if (tail == Tail::Cut)
        count = std::min(count, static_cast<long long>(buf.size()) - first);
    for (long long k = 0; k < count; ++k) {
        const double t = (static_cast<double>(first + k) - start) / kRate;
        const double env = std::exp(-t / tau) * (1.0 - std::exp(-t / attack));
        addWrapped(buf, first + k, amp * env * std::sin(kTwoPi * freq * t + phase));
    }
}

std::shared_ptr<AudioClip> finish(const char* name, Buffer& buf, double peak) {
    const double p = peakOf(buf);
    const double g = p > 0 ? peak / p : 0.0;
    std::vector<float> out(buf.size());
    for (size_t i = 0; i < buf.size(); ++i)
        out[i] = static_cast<float>(buf[i] * g);
    return AudioClip::fromFloat(name, std::move(out), SoundSynth::kSampleRate);
}

double midiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

}  // namespace

std::shared_ptr<AudioClip> SoundSynth::sine(float frequency, float seconds, float amplitude) {
    // Whole periods, so the loop has no seam.
    const double periods = std::max(1.0, std::round(static_cast<double>(frequency) * seconds));
    const size_t n = static_cast<size_t>(std::round(periods * kRate / frequency));
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] =
            static_cast<float>(amplitude * std::sin(kTwoPi * periods * static_cast<double>(i) / n));
    return AudioClip::fromFloat("sine", std::move(s), kSampleRate);
}

std::shared_ptr<AudioClip> SoundSynth::dieselEngine() {
    // 1.2 s holds exactly eight engine cycles of six firings each at 40 Hz.
    const int cylinders = 6;
    const int cycles = 8;
    const int firings = cylinders * cycles;
    const size_t n = static_cast<size_t>(kRate * firings / kEngineFiringHz);
    const double interval = static_cast<double>(n) / firings;
    Buffer buf(n, 0.0);
    Noise rng(17);

    // Cylinders differ a little in strength and timing: the lumpy beat of a diesel.
    const std::array<double, cylinders> strength = {1.00, 0.84, 0.95, 1.10, 0.88, 1.03};
    const std::array<double, cylinders> lateness = {0.00, 0.025, -0.015, 0.01, -0.02, 0.03};

    Buffer clatter(n, 0.0);
    for (int f = 0; f < firings; ++f) {
        const int cyl = f % cylinders;
        const double amp = strength[cyl] * rng.range(0.93, 1.07);
        const double start = (f + lateness[cyl] + rng.range(-0.008, 0.008)) * interval;
        // Exhaust pressure pulse and the pipe's resonances.
        addDampedSine(buf, start, 62.0, 0.9 * amp, 0.011, 0.0008);
        addDampedSine(buf, start, 131.0, 0.55 * amp, 0.009, 0.0006, 0.7);
        addDampedSine(buf, start, 247.0, 0.30 * amp, 0.006, 0.0004, 1.9);
        addDampedSine(buf, start, 523.0, 0.12 * amp, 0.004, 0.0003, 0.4);
        // Combustion knock: a short burst of noise just after the firing.
        const long long k0 = static_cast<long long>(start + 0.0012 * kRate);
        const long long len = static_cast<long long>(0.012 * kRate);
        for (long long k = 0; k < len; ++k) {
            const double t = static_cast<double>(k) / kRate;
            const double env = std::exp(-t / 0.0022) * (1.0 - std::exp(-t / 0.0002));
            addWrapped(clatter, k0 + k, 0.5 * amp * env * rng.bipolar());
        }
    }
    filterLoop(clatter, Biquad::bandPass(2300.0, 0.9), Biquad::highPass(900.0, 0.7));
    for (size_t i = 0; i < n; ++i)
        buf[i] += clatter[i];

    // Low mechanical rumble and intake roar underneath.
    Buffer rumble = loopNoise(n, 5, Biquad::lowPass(160.0, 0.8), Biquad::lowPass(160.0, 0.8));
    const double rumbleGain = 0.35 * rmsOf(buf) / std::max(rmsOf(rumble), 1e-9);
    Buffer hiss = loopNoise(n, 9, Biquad::bandPass(1200.0, 0.5));
    const double hissGain = 0.05 * rmsOf(buf) / std::max(rmsOf(hiss), 1e-9);
    for (size_t i = 0; i < n; ++i)
        buf[i] += rumbleGain * rumble[i] + hissGain * hiss[i];

    // Body resonance and a gentle top cut, then a little saturation for grit.
    filterLoop(buf, Biquad::peak(95.0, 1.2, 4.0), Biquad::lowPass(4200.0, 0.7));
    const double p = peakOf(buf);
    for (auto& s : buf)
        s = std::tanh(1.6 * s / p);
    return finish("diesel_engine", buf, 0.9);
}

std::shared_ptr<AudioClip> SoundSynth::turboWhine() {
    // One second: whole-hertz tones and wobble repeat exactly.
    const size_t n = static_cast<size_t>(kRate);
    Buffer buf(n, 0.0);
    const double f = 2800.0, wobbleHz = 3.0, depth = 12.0;  // depth in Hz
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double phase = kTwoPi * f * t + (depth / wobbleHz) * std::sin(kTwoPi * wobbleHz * t);
        buf[i] = 0.6 * std::sin(phase) + 0.18 * std::sin(2.0 * phase + 0.5) +
                 0.05 * std::sin(3.0 * phase + 1.3);
        buf[i] *= 1.0 + 0.08 * std::sin(kTwoPi * 7.0 * t);
    }
    Buffer hiss = loopNoise(n, 23, Biquad::bandPass(5200.0, 1.4), Biquad::highPass(2500.0, 0.7));
    const double hissGain = 0.28 * rmsOf(buf) / std::max(rmsOf(hiss), 1e-9);
    for (size_t i = 0; i < n; ++i)
        buf[i] += hissGain * hiss[i];
    return finish("turbo_whine", buf, 0.8);
}

std::shared_ptr<AudioClip> SoundSynth::uiClick() {
    const size_t n = static_cast<size_t>(0.08 * kRate);
    Buffer buf(n, 0.0);
    const double at = 0.0003 * kRate;
    addDampedSine(buf, at, 1850.0, 0.8, 0.0055, 0.0002, 0.0, Tail::Cut);
    addDampedSine(buf, at, 3300.0, 0.45, 0.0028, 0.0001, 0.6, Tail::Cut);
    addDampedSine(buf, at, 560.0, 0.35, 0.009, 0.0008, 0.0, Tail::Cut);
    // A noise tick for the sharp edge.
    Noise rng(31);
    Biquad hp = Biquad::highPass(3000.0, 0.7);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        buf[i] += hp.process(0.6 * std::exp(-t / 0.0009) * rng.bipolar());
    }
    // Fade the last quarter so the sound ends on silence.
    const size_t fade = n / 4;
    for (size_t i = 0; i < fade; ++i)
        buf[n - 1 - i] *= static_cast<double>(i) / fade;
    return finish("ui_click", buf, 0.7);
}

std::shared_ptr<AudioClip> SoundSynth::sandPour() {
    const size_t n = static_cast<size_t>(2.0 * kRate);
    Noise rng(47);
    // The rush of sand: band-limited noise with a slow, uneven swell (whole cycles per loop).
    Buffer buf = loopNoise(n, 3, Biquad::bandPass(1400.0, 0.6), Biquad::lowPass(6000.0, 0.7));
    const double baseRms = rmsOf(buf);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = 1.0 + 0.22 * std::sin(kTwoPi * 0.5 * t) +
                             0.12 * std::sin(kTwoPi * 1.5 * t + 1.1) +
                             0.08 * std::sin(kTwoPi * 3.5 * t + 2.3);
        buf[i] *= swell / baseRms * 0.3;
    }
    // Grains ticking against each other and the steel.
    Buffer grains(n, 0.0);
    const int grainCount = 2600;
    for (int g = 0; g < grainCount; ++g) {
        const double start = rng.uniform() * static_cast<double>(n);
        const double amp = 0.25 * std::pow(rng.uniform(), 2.5);
        addDampedSine(grains, start, rng.range(2200.0, 7000.0), amp, rng.range(0.0002, 0.0008),
                      0.00005, rng.range(0.0, kTwoPi));
    }
    // The heavy part falling: low rumble.
    Buffer low = loopNoise(n, 8, Biquad::lowPass(260.0, 0.7), Biquad::lowPass(260.0, 0.7));
    const double lowGain = 0.22 / std::max(rmsOf(low), 1e-9);
    for (size_t i = 0; i < n; ++i)
        buf[i] += grains[i] + lowGain * low[i];
    filterLoop(buf, Biquad::lowPass(8000.0, 0.7));
    return finish("sand_pour", buf, 0.85);
}

namespace {
constexpr double kTuneBpm = 112.0;
constexpr int kTuneBars = 8;
}  // namespace

size_t SoundSynth::backgroundTuneSamples() {
    return static_cast<size_t>(std::round(kTuneBars * 4 * (60.0 / kTuneBpm) * kRate));
}

std::shared_ptr<AudioClip> SoundSynth::backgroundTune() {
    const double bpm = kTuneBpm;
    const double beat = 60.0 / bpm;
    const int bars = kTuneBars;
    const size_t n = backgroundTuneSamples();
    const auto at = [&](double beats) { return beats * beat * kRate; };
    Buffer bass(n, 0.0), keys(n, 0.0), lead(n, 0.0), drums(n, 0.0);

    // I - V - vi - IV - I - V - IV - V in C major. Chord voicings around middle C.
    struct Chord {
        int root;                 // bass note (MIDI)
        std::array<int, 3> tone;  // arpeggio notes (MIDI)
    };
    const std::array<Chord, 8> chords = {{{36, {60, 64, 67}},
                                          {43, {59, 62, 67}},
                                          {45, {60, 64, 69}},
                                          {41, {60, 65, 69}},
                                          {36, {60, 64, 67}},
                                          {43, {59, 62, 67}},
                                          {41, {60, 65, 69}},
                                          {43, {59, 62, 67}}}};

    // Bass: a round plucked tone, root - octave - root - fifth - root per bar.
    const auto pluckBass = [&](double startBeat, double lengthBeats, int note, double amp) {
        const long long len = static_cast<long long>(at(lengthBeats + 0.5));
        const long long release = static_cast<long long>(lengthBeats * beat * kRate);
        LoopWriter out(bass, static_cast<long long>(at(startBeat)));
        Phasor osc(midiToHz(note));
        Decay attack(0.004), body(0.45), tail(0.04);
        for (long long k = 0; k < len; ++k) {
            double env = (1.0 - attack.next()) * body.next();
            if (k > release)
                env *= tail.next();
            const double sn = osc.sin(), cs = osc.cos();
            // sin 2x = 2 sin x cos x, sin 3x = 3 sin x - 4 sin³ x
            const double v = sn + 0.35 * 2.0 * sn * cs + 0.12 * (3.0 * sn - 4.0 * sn * sn * sn);
            out.add(amp * env * v);
            osc.advance();
        }
    };
    // Keys: a soft electric-piano tone (FM with a decaying index).
    const auto keyNote = [&](double startBeat, int note, double amp) {
        const long long len = static_cast<long long>(1.2 * kRate);
        LoopWriter out(keys, static_cast<long long>(at(startBeat)));
        const double f = midiToHz(note);
        Phasor mod(f);
        Decay attack(0.002), body(0.32), index(0.12);
        double phase = 0.0;
        const double dphase = kTwoPi * f / kRate;
        for (long long k = 0; k < len; ++k) {
            const double env = (1.0 - attack.next()) * body.next();
            out.add(amp * env * std::sin(phase + 1.4 * index.next() * mod.sin()));
            mod.advance();
            phase += dphase;
            if (phase > kTwoPi)
                phase -= kTwoPi;
        }
    };
    // Lead: a mellow triangle-like voice with a little late vibrato.
    const auto leadNote = [&](double startBeat, double lengthBeats, int note, double amp) {
        const double f = midiToHz(note);
        const double hold = lengthBeats * beat * 0.92;
        const long long holdSamples = static_cast<long long>(hold * kRate);
        const long long vibratoFrom = static_cast<long long>(0.18 * kRate);
        const long long len = static_cast<long long>((hold + 0.25) * kRate);
        LoopWriter out(lead, static_cast<long long>(at(startBeat)));
        Decay attack(0.012), settle(0.15), tail(0.06);
        Phasor vibrato(5.5);
        double phase = 0.0;
        for (long long k = 0; k < len; ++k) {
            double env = (1.0 - attack.next()) * (0.75 + 0.25 * settle.next());
            if (k > holdSamples)
                env *= tail.next();
            const double vib = k > vibratoFrom ? 0.004 * vibrato.sin() : 0.0;
            vibrato.advance();
            phase += kTwoPi * f * (1.0 + vib) / kRate;
            if (phase > kTwoPi)
                phase -= kTwoPi;
            const double sn = std::sin(phase), cs = std::cos(phase);
            const double s2 = sn * sn;
            const double sin3 = sn * (3.0 - 4.0 * s2);
            const double sin5 = sn * (5.0 - 20.0 * s2 + 16.0 * s2 * s2);
            const double v = sn - sin3 / 9.0 + sin5 / 25.0 + 0.15 * 2.0 * sn * cs;
            out.add(amp * env * v);
        }
    };

    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[bar];
        const double b0 = bar * 4.0;
        pluckBass(b0, 1.4, c.root, 0.5);
        pluckBass(b0 + 1.5, 0.45, c.root + 12, 0.3);
        pluckBass(b0 + 2.0, 0.9, c.root, 0.42);
        pluckBass(b0 + 3.0, 0.45, c.root + 7, 0.32);
        pluckBass(b0 + 3.5, 0.45, c.root, 0.3);
        const std::array<int, 8> pattern = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            const double accent = (e % 2 == 0) ? 1.0 : 0.7;
            keyNote(b0 + e * 0.5, c.tone[pattern[e]] + (e == 5 ? 12 : 0), 0.16 * accent);
        }
    }

    // Melody: (start beat, length in beats, MIDI note).
    struct Note {
        double start, length;
        int note;
    };
    const Note melody[] = {
        {0, 1, 76},      {1, 1, 79},    {2, 0.5, 81},    {2.5, 0.5, 79}, {3, 1, 76},
        {4, 1, 74},      {5, 0.5, 71},  {5.5, 0.5, 74},  {6, 2, 79},     {8, 1, 72},
        {9, 1, 76},      {10, 1.5, 81}, {11.5, 0.5, 79}, {12, 1, 77},    {13, 0.5, 76},
        {13.5, 0.5, 74}, {14, 1, 72},   {15, 1, 69},     {16, 1, 76},    {17, 1, 79},
        {18, 1, 84},     {19, 0.5, 81}, {19.5, 0.5, 79}, {20, 1, 74},    {21, 1, 79},
        {22, 1, 83},     {23, 0.5, 81}, {23.5, 0.5, 79}, {24, 1, 81},    {25, 0.5, 79},
        {25.5, 0.5, 77}, {26, 1, 76},   {27, 1, 74},     {28, 1.5, 74},  {29.5, 0.5, 76},
        {30, 1, 74},     {31, 1, 71},
    };
    for (const Note& m : melody)
        leadNote(m.start, m.length, m.note, 0.3);

    // Percussion: soft kick on 1 and 3, a light snare on 2 and 4, shaker on the eighths.
    Noise rng(61);
    for (int b = 0; b < bars * 4; ++b) {
        const long long s0 = static_cast<long long>(at(b));
        if (b % 2 == 0) {
            double phase = 0.0;
            for (long long k = 0; k < static_cast<long long>(0.35 * kRate); ++k) {
                const double t = static_cast<double>(k) / kRate;
                const double f = 45.0 + 85.0 * std::exp(-t / 0.03);
                phase += kTwoPi * f / kRate;
                addWrapped(
                    drums, s0 + k,
                    0.55 * (1.0 - std::exp(-t / 0.001)) * std::exp(-t / 0.11) * std::sin(phase));
            }
        } else {
            Biquad bp = Biquad::bandPass(1800.0, 0.8);
            for (long long k = 0; k < static_cast<long long>(0.25 * kRate); ++k) {
                const double t = static_cast<double>(k) / kRate;
                const double env = std::exp(-t / 0.06);
                const double v = bp.process(rng.bipolar()) * 0.5 +
                                 0.25 * std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.03);
                addWrapped(drums, s0 + k, 0.3 * env * v);
            }
        }
        for (int half = 0; half < 2; ++half) {
            Biquad hp = Biquad::highPass(6500.0, 0.7);
            const long long h0 = static_cast<long long>(at(b + half * 0.5));
            const double amp = half == 1 ? 0.09 : 0.05;
            for (long long k = 0; k < static_cast<long long>(0.06 * kRate); ++k) {
                const double t = static_cast<double>(k) / kRate;
                const double env = (1.0 - std::exp(-t / 0.004)) * std::exp(-t / 0.018);
                addWrapped(drums, h0 + k, amp * env * hp.process(rng.bipolar()));
            }
        }
    }

    Buffer mix(n, 0.0);
    for (size_t i = 0; i < n; ++i)
        mix[i] = 0.85 * bass[i] + 0.8 * keys[i] + 0.75 * lead[i] + 0.7 * drums[i];

    // A small room: four feedback combs and an all-pass, run over the loop twice like the
    // filters so the reverb tail of the last bar sounds over the first.
    Buffer wet(n, 0.0);
    const std::array<size_t, 4> combDelay = {1557, 1617, 1491, 1422};
    for (size_t d : combDelay) {
        Buffer line(d, 0.0);
        size_t pos = 0;
        double lp = 0.0;
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                const double y = line[pos];
                lp = 0.7 * y + 0.3 * lp;
                line[pos] = mix[i] + 0.78 * lp;
                if (++pos == d)
                    pos = 0;
                if (pass == 1)
                    wet[i] += 0.25 * y;
            }
    }
    {
        Buffer line(556, 0.0);
        size_t pos = 0;
        Buffer out(n);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                const double buffered = line[pos];
                const double y = -wet[i] + buffered;
                line[pos] = wet[i] + 0.5 * buffered;
                if (++pos == line.size())
                    pos = 0;
                if (pass == 1)
                    out[i] = y;
            }
        wet.swap(out);
    }
    for (size_t i = 0; i < n; ++i)
        mix[i] += 0.18 * wet[i];
    // Warm the top end a little; drop sub-bass rumble the tune does not need.
    filterLoop(mix, Biquad::highPass(30.0, 0.7), Biquad::lowPass(11000.0, 0.7));
    return finish("background_tune", mix, 0.8);
}

}  // namespace sw
