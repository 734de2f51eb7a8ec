#pragma once
// The synthesised clips, generated once and shared for the rest of the run, by the first
// caller or by a worker started at start-up (preloadInBackground), so neither the first frame
// nor a later one waits for all of them.

#include <memory>

namespace sw {

class AudioClip;

class SoundBank {
public:
    static void preload();
    // Synthesises every clip on a worker thread; a clip asked for meanwhile is made (or waited
    // for) by the caller.
    static void preloadInBackground();
    static std::shared_ptr<AudioClip> engine();
    static std::shared_ptr<AudioClip> turbo();
    static std::shared_ptr<AudioClip> click();
    static std::shared_ptr<AudioClip> sandPour();
    static std::shared_ptr<AudioClip> music();
};

}  // namespace sw
