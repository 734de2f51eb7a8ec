// The scene's music and click follow the saved settings and the pause.

#include <gtest/gtest.h>

#include "HudScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/store/Store.h"
#include "game/hud/SoundManager.h"

using namespace game;

namespace {

// Keeps the manager and its two audio sources at hand for each test. The base SetUp runs first
// because it makes the scene that find() searches.
struct Sounds : game::test::HudScene {
    SoundManager* sounds = nullptr;
    sw::AudioSource* music = nullptr;
    sw::AudioSource* general = nullptr;
    void SetUp() override {
        HudScene::SetUp();
        sounds = scene->find("SoundManager")->getComponent<SoundManager>();
        music = sounds->backGroundMusicSource.get();
        general = sounds->generalMusicSource.get();
    }
};

}  // namespace

TEST_F(Sounds, TheTuneLoopsFromTheStartOfTheScene) {
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->clip());
    EXPECT_TRUE(music->loop());
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(Sounds, TheClickPlaysUnlessSoundIsSwitchedOff) {
    // Of the values tried, only 1 silences the click; 2 counts as on, just like 0.
    struct Case {
        int sound;
        int clicks;
    } cases[] = {{1, 0}, {0, 1}, {2, 1}};
    for (const Case& c : cases) {
        // Stopping the source sets its one-shot count back to zero. Without it the click from case
        // 0 would still be counted in case 2, giving 2 instead of 1.
        general->stop();
        sw::Store::writeInt("sound", c.sound);
        EventManager::ClickSoundEvent.raise();
        EXPECT_EQ(general->oneShotCount(), c.clicks) << c.sound;
    }
    // Two quick clicks both sound.
    general->stop();
    sw::Store::writeInt("sound", 0);
    EventManager::ClickSoundEvent.raise();
    frame();
    EventManager::ClickSoundEvent.raise();
    EXPECT_EQ(general->oneShotCount(), 2);
}

TEST_F(Sounds, TheMusicSettingMutesTheTuneOnTheNextFrame) {
    // Here 2 mutes just as 1 does, unlike the sound setting. The zeros in between prove that the
    // mute is lifted again.
    struct Case {
        int music;
        bool muted;
    } cases[] = {{1, true}, {0, false}, {2, true}, {0, false}};
    for (const Case& c : cases) {
        sw::Store::writeInt("music", c.music);
        frame();
        EXPECT_EQ(music->mute(), c.muted) << c.music;
        EXPECT_TRUE(music->isPlaying()) << "muting does not stop the tune";
    }
}

TEST_F(Sounds, PausingStopsBothAndResumingRestartsTheTuneFromItsStart) {
    // Five seconds in, a tune that merely resumed would read about 5 and fail the check for less
    // than 1.
    music->setTime(5.0f);
    general->playOneShot(sounds->clickSound);
    sounds->StopAllSounds(true);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(general->oneShotCount(), 0);
    EventManager::GamePauseEvent.raise(false);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->time(), 1.0f);
    // The click source has no clip of its own to start.
    EXPECT_FALSE(general->isPlaying());

    EventManager::GamePauseEvent.raise(true);
    EXPECT_FALSE(music->isPlaying());
}
