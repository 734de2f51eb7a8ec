// The pond's flowing surface: steps of game time, standing still while paused.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/tools/WaterMovement.h"

using namespace game;

TEST(WaterMovement, SlidesOneTextureLengthInThreeSecondsAndStandsWhilePaused) {
    sw::Engine engine;
    auto water = std::make_shared<sw::Material>(sw::Color::white(), "water");
    water->mainTextureOffset = {0.25f, 0.5f};
    engine.scenes().registerScene(0, "Pond", [&](sw::Scene& s) {
        s.createObject("Water").addComponent<WaterMovement>().water = water;
    });
    engine.scenes().loadSceneNow(0);
    // A step at once, then one every 0.03 s of game time: 3 s of play add 100 steps, one
    // texture length.
    engine.frame(0.03f);
    EXPECT_NEAR(water->mainTextureOffset.x, 0.26f, 1e-5f);
    for (int i = 0; i < 100; ++i)
        engine.frame(0.03f);
    EXPECT_NEAR(water->mainTextureOffset.x - 0.26f, 1.0f, 1e-4f);
    EXPECT_EQ(water->mainTextureOffset.y, 0.5f);  // sideways only

    sw::Time::setTimeScale(0.0f);
    const float paused = water->mainTextureOffset.x;
    for (int i = 0; i < 120; ++i)
        engine.frame(1.0f / 60.0f);
    EXPECT_EQ(water->mainTextureOffset.x, paused);
    sw::Time::setTimeScale(1.0f);
    for (int i = 0; i < 6; ++i)
        engine.frame(1.0f / 60.0f);
    EXPECT_GT(water->mainTextureOffset.x, paused);
    engine.scenes().shutdown();
}
