#include "engine/audio/SoundBank.h"

#include <mutex>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"

namespace sw {

namespace {
// One clip, made once by whichever thread asks first; a second asker waits for it.
struct Slot {
    std::once_flag made;
    std::shared_ptr<AudioClip> clip;
};
template <class F>
std::shared_ptr<AudioClip> cached(Slot& slot, F make) {
    std::call_once(slot.made, [&] { slot.clip = make(); });
    return slot.clip;
}
Slot engineClip, turboClip, clickClip, sandClip, musicClip;
}  // namespace

void SoundBank::preloadInBackground() {
    // Joined at exit. Synthesis is plain arithmetic on sample arrays: nothing it touches is
    // shared with the main thread but the slots.
    static std::jthread worker([] {
        preload();
#ifdef __GLIBC__
        // The synthesis ran in this thread's own malloc arena; its working buffers (about 8 MB,
        // the clips themselves stay) would otherwise be kept by the arena for the whole run.
        malloc_trim(0);
#endif
    });
}

void SoundBank::preload() {
    engine();
    turbo();
    click();
    sandPour();
    music()->samples();
}

std::shared_ptr<AudioClip> SoundBank::engine() {
    return cached(engineClip, SoundSynth::dieselEngine);
}
std::shared_ptr<AudioClip> SoundBank::turbo() {
    return cached(turboClip, SoundSynth::turboWhine);
}
std::shared_ptr<AudioClip> SoundBank::click() {
    return cached(clickClip, SoundSynth::uiClick);
}
std::shared_ptr<AudioClip> SoundBank::sandPour() {
    return cached(sandClip, SoundSynth::sandPour);
}
std::shared_ptr<AudioClip> SoundBank::music() {
    // The longest to make (about 0.2 s): made when first played on a device, or by the
    // preloading worker, never in a run without sound.
    return cached(musicClip, [] {
        return AudioClip::deferred("background_tune", SoundSynth::backgroundTuneSamples(),
                                   SoundSynth::kSampleRate,
                                   [] { return SoundSynth::backgroundTune()->samples(); });
    });
}

}  // namespace sw
