#include "engine/audio/SoundBank.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"

namespace sw {

namespace {
template <class F>
std::shared_ptr<AudioClip> cached(std::shared_ptr<AudioClip>& slot, F make) {
    if (!slot)
        slot = make();
    return slot;
}
std::shared_ptr<AudioClip> engineClip, turboClip, clickClip, sandClip, musicClip;
}  // namespace

void SoundBank::preload() {
    engine();
    turbo();
    click();
    sandPour();
    music();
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
    return cached(musicClip, SoundSynth::backgroundTune);
}

}  // namespace sw
