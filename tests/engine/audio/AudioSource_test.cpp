/*
 * Checks AudioSource in two settings: with a loopback device, where the tests measure the samples
 * that come out, and with no device, where engine frames alone move the play head. With the device
 * open the head follows the rendered samples, so render() is what passes time there; in the silent
 * tests it is runFrames(). Both fixtures share one process-wide AudioDevice and close it in
 * TearDown, so that a test doesn't inherit the one before. The remaining tests cover loop points
 * in both settings and a start without any output device.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "AudioTestScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sw {
namespace {

using test::leftChannel;
using test::rms;
using test::toneAmplitude;
using test::zeroCrossingHz;

constexpr int kRate = 44100;
constexpr float kFrame = 1.0f / 60.0f;

int frames(float seconds) {
    return static_cast<int>(seconds * kRate);
}

// Mixing through a loopback device: what the player would hear.
class AudioMixTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture's members before SetUp and destroys them after TearDown, so
    // the scene is alive whenever the device opens or closes.
    void SetUp() override { ASSERT_TRUE(AudioDevice::instance().openLoopback(kRate)); }
    void TearDown() override { AudioDevice::instance().close(); }

    AudioSource& toneSource(float hz, bool loop = true) {
        auto& source = app.scene->createObject("tone").addComponent<AudioSource>();
        // One second holds a whole number of cycles for a whole-number frequency, so the looped
        // tone runs on without a jump that would disturb the measurements.
        source.setClip(SoundSynth::sine(hz, 1.0f));
        source.setLoop(loop);
        source.play();
        return source;
    }
    // Renders and drops the first frames, where OpenAL ramps gains to their new values.
    std::vector<float> hear(float seconds) {
        // The 4096 dropped frames are about 93 ms. They are still rendered, so the play head moves
        // by the full time, but the call must ask for more than that to get samples back.
        return leftChannel(AudioDevice::instance().render(frames(seconds)), 4096);
    }

    test::AudioTestScene app;
};

TEST_F(AudioMixTest, OneShotsOverlapTheClipAndEachOther) {
    AudioSource& source = toneSource(441.0f);
    source.playOneShot(SoundSynth::sine(1000.0f, 0.3f));
    source.playOneShot(SoundSynth::sine(1500.0f, 0.3f));

    std::vector<float> both = hear(0.2f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 2);
    for (double hz : {441.0, 1000.0, 1500.0})
        EXPECT_GT(toneAmplitude(both, hz, kRate), 0.1) << hz << " Hz";

    // With the 0.2 s already heard this makes 0.4 s, longer than the 0.3 s one-shots. The source
    // lets go of finished ones in its update, hence the engine frame before the count is read.
    hear(0.2f);  // the one-shots end
    app.engine.runFrames(1);
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_TRUE(source.isPlaying());
    std::vector<float> after = hear(0.2f);
    EXPECT_GT(toneAmplitude(after, 441.0, kRate), 0.1);
    EXPECT_LT(toneAmplitude(after, 1000.0, kRate), 0.005);
}

TEST_F(AudioMixTest, MuteSilencesWhileThePlayHeadMovesOn) {
    AudioSource& source = toneSource(441.0f);
    hear(0.1f);
    const float before = source.time();
    source.setMute(true);
    // The head goes from about 0.1 s to 0.6 s within the 1 s clip. It doesn't wrap, so a plain
    // difference gives the time moved.
    EXPECT_LT(rms(hear(0.5f)), 1e-4);
    EXPECT_TRUE(source.isPlaying());
    const float moved = source.time() - before;
    EXPECT_NEAR(moved, 0.5f, 0.01f);

    source.setMute(false);
    EXPECT_GT(rms(hear(0.2f)), 0.1);
}

TEST_F(AudioMixTest, PitchScalesTheHeardFrequency) {
    AudioSource& source = toneSource(441.0f);
    const double base = zeroCrossingHz(hear(0.5f), kRate);
    ASSERT_NEAR(base, 441.0, 2.0);
    for (float pitch : {2.0f, 0.5f, 1.5f}) {
        source.setPitch(pitch);
        // Comparing with the measured base, not with 441, cancels out a small error common to both
        // measurements. The new pitch is heard without an engine frame in between.
        EXPECT_NEAR(zeroCrossingHz(hear(0.5f), kRate) / base, pitch, 0.01) << "pitch " << pitch;
    }
    // Pitch 0 holds the play head: silence, not a stuck sample.
    source.setPitch(0.0f);
    EXPECT_LT(rms(hear(0.2f)), 1e-4);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioMixTest, VolumeScalesTheLoudness) {
    AudioSource& source = toneSource(441.0f);
    const double full = rms(hear(0.3f));
    ASSERT_GT(full, 0.1);
    for (float volume : {0.5f, 0.25f, 0.8f}) {
        source.setVolume(volume);
        // The ratio to full volume is checked, so the test doesn't depend on the clip's own
        // loudness; it shows the volume acts as a linear gain.
        EXPECT_NEAR(rms(hear(0.3f)) / full, volume, 0.02) << "volume " << volume;
    }
}

TEST_F(AudioMixTest, SourcesAreHeardInTheHeadUnlessSpatial) {
    auto& listenerObject = app.scene->createObject("camera");
    listenerObject.addComponent<AudioListener>();
    AudioSource& source = toneSource(441.0f);
    const double near = rms(hear(0.2f));

    source.transform().setPosition({60.0f, 0.0f, 0.0f});
    // An engine frame is run after each change of a transform or of the spatial blend, so that the
    // change reaches the device before rendering.
    app.engine.runFrames(1);
    EXPECT_NEAR(rms(hear(0.2f)), near, near * 0.02) << "2D sources ignore distance";

    source.setSpatialBlend(1.0f);
    app.engine.runFrames(1);
    std::vector<float> stereo = AudioDevice::instance().render(frames(0.2f));
    std::vector<float> left, right;
    // Indexes run over interleaved samples, so 8192 skips 4096 stereo frames, as many as hear()
    // drops.
    for (size_t i = 8192; i + 1 < stereo.size(); i += 2) {
        left.push_back(stereo[i]);
        right.push_back(stereo[i + 1]);
    }
    // "near" was measured on the left channel alone, so even both channels together must be
    // quieter than one was before.
    EXPECT_LT(rms(left) + rms(right), near) << "distance attenuates a spatial source";
    EXPECT_GT(rms(right), 2.0 * rms(left)) << "+x is on the listener's right";

    // Facing back (-z), the same source is on the left.
    listenerObject.transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    app.engine.runFrames(1);
    stereo = AudioDevice::instance().render(frames(0.2f));
    left.clear();
    right.clear();
    for (size_t i = 8192; i + 1 < stereo.size(); i += 2) {
        left.push_back(stereo[i]);
        right.push_back(stereo[i + 1]);
    }
    EXPECT_GT(rms(left), 2.0 * rms(right));
}

// Without a sound card the sources keep their state as if they were heard.
class SilentAudioTest : public ::testing::Test {
protected:
    void SetUp() override { AudioDevice::instance().close(); }
    void TearDown() override { AudioDevice::instance().close(); }

    AudioSource& source(float clipSeconds, bool loop) {
        auto& s = app.scene->createObject("s").addComponent<AudioSource>();
        s.setClip(SoundSynth::sine(100.0f, clipSeconds));
        s.setLoop(loop);
        return s;
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that comes out just below a whole
        // number doesn't lose one: 0.5 s gives 30 frames, 1.25 s gives 75.
        app.engine.runFrames(static_cast<int>(seconds * 60.0f + 0.5f), kFrame);
    }

    test::AudioTestScene app;
};

TEST_F(SilentAudioTest, PlayHeadFollowsRealTimeAndPitch) {
    AudioSource& s = source(1.0f, false);
    s.play();
    run(0.5f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 0.002f);

    // Audio is not game time: a frozen game keeps the sound running.
    Time::setTimeScale(0.0f);
    s.setPitch(2.0f);
    // At pitch 2, 0.2 s of real time moves the head by 0.4 s, from 0.5 to 0.9. The next 0.1 s
    // would take it to 1.1, past the end of the clip, so the source stops and the head returns to
    // 0.
    run(0.2f);
    Time::setTimeScale(1.0f);
    EXPECT_NEAR(s.time(), 0.9f, 0.002f);
    run(0.1f);
    EXPECT_FALSE(s.isPlaying()) << "a clip that is not looping ends";
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(SilentAudioTest, LoopingWrapsAndPauseHolds) {
    AudioSource& s = source(1.0f, true);
    s.play();
    // 1.25 s in a 1 s loop leaves the head at 0.25.
    run(1.25f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25f, 0.002f);

    s.pause();
    // A paused source counts as not playing, which keeps it apart from a muted one: that one is
    // still playing and its head moves.
    run(0.5f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    EXPECT_NEAR(s.time(), 0.25f, 0.002f);

    s.unPause();
    s.setMute(true);
    run(0.5f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.75f, 0.002f) << "muted sources keep moving";
    EXPECT_TRUE(s.mute());
}

TEST_F(SilentAudioTest, PlayRestartsAndStopEndsEverything) {
    AudioSource& s = source(1.0f, true);
    s.play();
    run(0.5f);
    s.play();
    EXPECT_NEAR(s.time(), 0.0f, 1e-6f);

    s.playOneShot(SoundSynth::sine(200.0f, 0.2f));
    s.playOneShot(SoundSynth::sine(300.0f, 0.4f), 0.5f);
    EXPECT_EQ(s.oneShotCount(), 2);
    // After 0.3 s the 0.2 s one-shot is over and the 0.4 s one still runs, so stop() has both the
    // clip and a one-shot to end.
    run(0.3f);
    EXPECT_EQ(s.oneShotCount(), 1);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(SilentAudioTest, EnablingPlaysOnAwakeAndDisablingStops) {
    auto& object = app.scene->createObject("music");
    // The object is inactive while the component is added, so the clip can be set before the
    // source is first enabled and starts playing by itself.
    object.setActive(false);
    auto& s = object.addComponent<AudioSource>();
    s.setClip(SoundSynth::sine(100.0f, 1.0f));
    EXPECT_FALSE(s.isPlaying());
    object.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    object.setActive(false);
    EXPECT_FALSE(s.isPlaying());

    s.setPlayOnAwake(false);
    object.setActive(true);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SilentAudioTest, OpeningADeviceLaterCarriesOnFromThePlayHead) {
    AudioSource& s = source(1.0f, true);
    s.play();
    run(0.5f);
    ASSERT_TRUE(AudioDevice::instance().openLoopback(kRate));
    // These three engine frames leave the head at 0.5: once the device is open, only rendering
    // moves it, and the 0.25 s rendered next gives 0.75.
    run(0.05f);  // the source picks up a voice on its next update (real time does not count now)
    EXPECT_NEAR(s.time(), 0.5f, 0.01f);
    AudioDevice::instance().render(frames(0.25f));
    EXPECT_NEAR(s.time(), 0.75f, 0.01f);
    EXPECT_GT(rms(leftChannel(AudioDevice::instance().render(frames(0.1f)))), 0.05);

    AudioDevice::instance().close();
    EXPECT_TRUE(s.isPlaying()) << "closing the device keeps the state";
    // The last 0.1 s rendered for the loudness check counts too: 0.75 + 0.1 = 0.85.
    EXPECT_NEAR(s.time(), 0.85f, 0.01f);
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// A clip with an intro: after its end a looping source goes back to the loop start, heard or
// silent alike.
TEST(AudioLoopPoints, LoopingResumesAtTheLoopStart) {
    for (bool heard : {true, false}) {
        test::AudioTestScene app;
        if (heard) {
            ASSERT_TRUE(AudioDevice::instance().openLoopback(kRate));
        }
        auto clip = SoundSynth::sine(100.0f, 1.0f);
        // The loop covers the second half, 0.5 to 1 s. After 1.2 s the head has reached the end
        // and gone 0.2 s on from 0.5, so it is at 0.7; wrapping to the beginning would give 0.2.
        clip->setLoopPoints(clip->sampleCount() / 2, clip->sampleCount());
        auto& s = app.scene->createObject("music").addComponent<AudioSource>();
        s.setClip(clip);
        s.setLoop(true);
        s.play();
        if (heard) {
            AudioDevice::instance().render(frames(1.2f));
        } else {
            // 72 frames of 1/60 s are the same 1.2 s as the rendered case.
            app.engine.runFrames(72, kFrame);
        }
        EXPECT_TRUE(s.isPlaying());
        EXPECT_NEAR(s.time(), 0.7f, 0.01f) << (heard ? "heard" : "silent");
        // Closing here gives the second pass, the silent one, a closed device to start with.
        AudioDevice::instance().close();
    }
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// Without any sound output the device stays closed and sources still keep their state. Run
// in a fresh process, so that OpenAL reads the driver list set here.
TEST(AudioDeviceDeathTest, NoOutputDeviceLeavesTheGameSilentButWorking) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks run in the child process, where a failed expectation wouldn't reach the parent,
    // so they are folded into the exit code. The driver variable is set before open(), and 15
    // frames at pitch 2 move the head 0.25 * 2 = 0.5 s.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            LogCapture log;
            const bool opened = AudioDevice::instance().open();
            test::AudioTestScene app;
            auto& s = app.scene->createObject("engine").addComponent<AudioSource>();
            s.setClip(SoundSynth::sine(100.0f, 1.0f));
            s.setLoop(true);
            s.setPitch(2.0f);
            s.play();
            app.engine.runFrames(15, kFrame);
            const bool ok = !opened && !AudioDevice::instance().isOpen() &&
                            log.contains("no output device") && s.isPlaying() &&
                            std::fabs(s.time() - 0.5f) < 0.01f;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace sw
