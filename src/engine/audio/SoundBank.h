#pragma once
// The synthesised clips, generated once and shared for the rest of the run. preload() builds
// them all up front (at start-up, so no frame waits for synthesis later).

#include <memory>

namespace sw {

class AudioClip;

class SoundBank {
public:
    static void preload();
    static std::shared_ptr<AudioClip> engine();
    static std::shared_ptr<AudioClip> turbo();
    static std::shared_ptr<AudioClip> click();
    static std::shared_ptr<AudioClip> sandPour();
    static std::shared_ptr<AudioClip> music();
};

}  // namespace sw
