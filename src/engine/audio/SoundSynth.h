#pragma once
// The game's sounds, synthesised in code (there are no sound files). Every generator is
// deterministic and returns a mono clip at kSampleRate; the looping ones are built on a
// circular buffer so their end runs seamlessly into their start. SoundBank caches them.

#include <cstddef>
#include <memory>

namespace sw {

class AudioClip;

class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;
    // Firing rate of the engine loop at pitch 1 (a six-cylinder diesel near idle).
    static constexpr float kEngineFiringHz = 40.0f;

    // Diesel engine loop: firing pulses with exhaust resonances, combustion clatter, uneven
    // cylinders and a low rumble. Its pitch follows the engine speed.
    static std::shared_ptr<AudioClip> dieselEngine();
    // Turbocharger whine: a high tone with a slow wobble over air hiss (loop).
    static std::shared_ptr<AudioClip> turboWhine();
    // The user-interface click: a short bright tick with a soft body.
    static std::shared_ptr<AudioClip> uiClick();
    // Sand pouring from the bucket: filtered noise, grain ticks and a low rush (loop).
    static std::shared_ptr<AudioClip> sandPour();
    // Background music: eight bars of an upbeat tune with bass, arpeggio, melody and light
    // percussion (loop).
    static std::shared_ptr<AudioClip> backgroundTune();
    // The tune's length in samples, known without making it.
    static size_t backgroundTuneSamples();
    // A pure sine (tests and calibration), whole periods so it loops cleanly.
    static std::shared_ptr<AudioClip> sine(float frequency, float seconds, float amplitude = 0.5f);
};

}  // namespace sw
