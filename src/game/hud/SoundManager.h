#pragma once
// The scene's background music and user-interface click. Anyone who wants the click raises
// ClickSoundEvent; pausing the game stops both sources and resuming starts them again from the
// beginning. The saved "music" setting mutes the music (re-read every frame, so a change takes
// effect on the next frame) and "sound" 1 silences the click.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace sw {
class AudioClip;
class AudioSource;
}  // namespace sw

namespace game {

class SoundManager : public sw::Component {
public:
    sw::Ref<sw::AudioSource> backGroundMusicSource;  // plays the background music
    sw::Ref<sw::AudioSource> generalMusicSource;     // plays the click (and its own clip)
    std::shared_ptr<sw::AudioClip> clickSound;       // the click

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void ClickSoundPlay();
    // true (paused): stop both sources; false (resumed): play their clips again from the start.
    void StopAllSounds(bool isStop);
};

}  // namespace game
