#pragma once
// Shared set-up of the audio tests: an engine with one live scene, and signal measurements on
// the interleaved stereo samples a loopback device renders.

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace sw::test {

struct AudioTestScene {
    Engine engine;
    Scene* scene = nullptr;
    AudioTestScene() {
        engine.scenes().registerScene(0, "audio", [](Scene&) {});
        engine.scenes().loadSceneNow(0);
        scene = engine.scenes().activeScene();
    }
};

// Left channel of interleaved stereo, skipping the first `skip` frames (gain ramps).
inline std::vector<float> leftChannel(const std::vector<float>& stereo, size_t skip = 0) {
    std::vector<float> out;
    for (size_t i = 2 * skip; i + 1 < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

inline double rms(const std::vector<float>& s) {
    double e = 0;
    for (float v : s)
        e += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(e / s.size());
}

// Frequency from upward zero crossings (for a clean tone).
inline double zeroCrossingHz(const std::vector<float>& s, int sampleRate) {
    int first = -1, last = -1, count = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (first < 0)
                first = int(i);
            last = int(i);
            ++count;
        }
    if (count < 2)
        return 0.0;
    return double(count - 1) * sampleRate / double(last - first);
}

// Amplitude of one frequency component (Goertzel), normalised to a sine's peak amplitude.
inline double toneAmplitude(const std::vector<float>& s, double hz, int sampleRate) {
    const double w = 2.0 * M_PI * hz / sampleRate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float x : s) {
        const double s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / s.size();
}

}  // namespace sw::test
