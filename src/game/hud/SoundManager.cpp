/*
 * Listens for clicks and pauses while enabled, and reads the saved settings at the moment of use.
 * Muting is kept apart from stopping: muted music is still restarted on resume, so it can be heard
 * as soon as the setting changes.
 */
#include "game/hud/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"

namespace game {

namespace {

// "sound" 1 means effects off; any other value lets the click play.
constexpr int kEffectsOff = 1;

}  // namespace

void SoundManager::onEnable() {
    EventManager::ClickSoundEvent.add(*this, &SoundManager::ClickSoundPlay);
    EventManager::GamePauseEvent.add(*this, &SoundManager::StopAllSounds);
}

void SoundManager::onDisable() {
    EventManager::ClickSoundEvent.remove(*this, &SoundManager::ClickSoundPlay);
    EventManager::GamePauseEvent.remove(*this, &SoundManager::StopAllSounds);
}

void SoundManager::update() {
    // Zero leaves the music audible; any other value mutes it.
    if (sw::AudioSource* music = backGroundMusicSource.get())
        music->setMute(SaveKeys::music.read() != 0);
}

void SoundManager::ClickSoundPlay() {
    if (SaveKeys::sound.read() == kEffectsOff)
        return;
    if (sw::AudioSource* source = generalMusicSource.get(); source && clickSound)
        source->playOneShot(clickSound);
}

void SoundManager::StopAllSounds(bool isStop) {
    for (sw::AudioSource* source : {backGroundMusicSource.get(), generalMusicSource.get()}) {
        if (!source)
            continue;
        // Resuming does not check what was playing before the pause: any source that has a clip is
        // started.
        if (isStop)
            source->stop();
        else if (source->clip())
            source->play();
    }
}

}  // namespace game
