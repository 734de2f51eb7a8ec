// The engine's sound on a running truck: idle pitch and volume, the pedal's share of the
// volume, and the slowed game lowering the pitch.

#include <gtest/gtest.h>

#include "DrivingScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

using namespace game;

namespace {

struct EngineSound : game::test::DrivingScene {
    sw::AudioSource* source = nullptr;
    void SetUp() override {
        DrivingScene::SetUp();
        load(false);
        source = truck->engine.sound;
        ASSERT_NE(source, nullptr);
    }
    void TearDown() override {
        sw::Time::setTimeScale(1.0f);
        DrivingScene::TearDown();
    }
};

}  // namespace

TEST_F(EngineSound, AtIdleThePitchSettlesNearOneAndTheVolumeAtItsFloor) {
    frames(100);
    EXPECT_NEAR(truck->engine.currentRpm, truck->engine.minRpm, 50.0f);
    EXPECT_NEAR(source->pitch(), 1.0f, 0.12f);
    EXPECT_NEAR(source->volume(), 0.3f, 0.01f);
}

TEST_F(EngineSound, ThePedalRaisesTheVolumeAtOnce) {
    frames(50);
    truck->inputs.BreakPress = true;  // held still: only the pedal's share changes
    truck->inputs.yAxis = 1.0f;
    frame();
    float r = (truck->engine.currentRpm - truck->engine.minRpm) / truck->engine.maxRpm;
    EXPECT_GE(source->volume(), 0.4f);
    EXPECT_NEAR(source->volume(), 0.4f + r * 0.2f, 1e-4f);
}

TEST_F(EngineSound, ASlowedGameLowersThePitchInProportion) {
    frames(50);
    sw::Time::setTimeScale(0.5f);
    frames(120);  // 60 physics steps at half speed
    // Idle pitch near 1, halved; the random wobble of +-0.1 is halved too.
    EXPECT_GE(truck->sound.targetPitch, 0.45f);
    EXPECT_LE(truck->sound.targetPitch, 0.56f);
    EXPECT_NEAR(source->pitch(), 0.5f, 0.08f);
}
