// Light beams: spawned one by one over their time, placed between the two objects, faded by
// their animation, and put on the site's floodlight towers.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "game/scenes/FloodlightBeams.h"
#include "game/vehicle/LightBeamsControlScript.h"
#include "game/vehicle/RayBehavior.h"

using namespace game;

namespace {

// Spawns light beams between two objects and checks their timing, ends, widths, opacity and
// offsets, first in a bare scene and then on floodlight towers. The load helper sets the control
// script's fields before its first frame; the script then makes beams through RayTemplate as
// frames pass and keeps them in rays. Each beam's RayBehavior feeds a LineRenderer, whose points
// and colours the tests read. Frames have a fixed length, so the number of frames run decides how
// many beams exist.
struct Beams : ::testing::Test {
    sw::Engine engine;
    sw::Scene* scene = nullptr;
    LightBeamsControlScript* beams = nullptr;
    sw::GameObject* source = nullptr;
    sw::GameObject* target = nullptr;

    void load(int numRays, float timeToSpawnAll, sw::Vector3 range) {
        // The builder is stored with the registration, so the arguments are captured by value;
        // references would dangle if the scene were loaded again after this method had returned.
        engine.scenes().registerScene(0, "Beams", [=, this](sw::Scene& s) {
            source = &s.createObject("Lamp");
            source->transform().setPosition({0, 12, 0});
            target = &s.createObject("Spot");
            target->transform().setPosition({0, 0, 20});
            beams = &s.createObject("Beams").addComponent<LightBeamsControlScript>();
            beams->SourceObject = source;
            beams->TargetObject = target;
            // The return type is spelled out because a lambda would otherwise deduce a plain
            // GameObject and try to return a copy instead of the beam in the scene.
            beams->RayTemplate = [](sw::Scene& sc) -> sw::GameObject& {
                return FloodlightBeams::makeBeam(sc);
            };
            beams->NumRays = numRays;
            beams->TimeToSpawnAll = timeToSpawnAll;
            beams->PositionRange = range;
            beams->RayColor = sw::Color(1, 0.9f, 0.7f, 1);
            beams->WidthA = 0.5f;
            beams->WidthB = 3.0f;
        });
        engine.scenes().loadSceneNow(0);
        scene = engine.scenes().activeScene();
    }
    // Counts by name, leaving out beams that are marked destroyed but still in the scene's list.
    int beamCount() const {
        int n = 0;
        for (const auto& o : scene->objects())
            n += o->name() == "LightBeam" && !o->isDestroyed();
        return n;
    }
};

}  // namespace

TEST_F(Beams, TheBeamsAppearOneByOneOverTheirTime) {
    load(4, 2.0f, {});
    engine.frame(0.125f);  // start spawns the first
    EXPECT_EQ(beamCount(), 1);
    // 2 s shared by 4 beams gives 0.5 s, which is four frames of 0.125 s.
    EXPECT_FLOAT_EQ(beams->spawnInterval, 0.5f);
    struct Step {
        int frames;  // further frames of 0.125 s (exact in binary: no drift in the countdown)
        int beams;   // beams by then
    } steps[] = {{3, 1}, {1, 2}, {3, 2}, {1, 3}, {3, 3}, {1, 4}, {30, 4}};
    // The new beams come on further frames 4, 8 and 12, and each is checked one frame early as
    // well, so a spawn too soon also fails. The last 30 frames show that spawning stops at
    // NumRays.
    for (const Step& s : steps) {
        engine.runFrames(s.frames, 0.125f);
        EXPECT_EQ(beamCount(), s.beams) << "after " << s.frames << " more frames";
    }
    EXPECT_EQ(beams->Spawned, 4);
    for (const auto& ray : beams->rays)
        EXPECT_NE(ray.get(), nullptr);
}

TEST_F(Beams, WithoutARangeABeamRunsExactlyFromSourceToTargetAndFades) {
    load(1, 1.0f, {});
    // The first frame spawns the beam; the second makes sure its line has been placed before the
    // points are read.
    engine.runFrames(2, 0.1f);
    RayBehavior* ray = beams->rays.at(0).get();
    ASSERT_NE(ray, nullptr);
    ASSERT_NE(ray->Line, nullptr);
    std::vector<sw::Vector3> points = ray->Line->worldPositions();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_LT(sw::Vector3::Distance(points[0], source->transform().position()), 1e-4f);
    EXPECT_LT(sw::Vector3::Distance(points[1], target->transform().position()), 1e-4f);
    EXPECT_EQ(ray->Line->startWidth, 0.5f);
    EXPECT_EQ(ray->Line->endWidth, 3.0f);
    // The fade animation drives the opacity of both ends.
    float before = ray->Line->startColor.a;
    // Comparing with AlphaCurve alone would also pass if the animation stood still, so the opacity
    // has to differ from its earlier value too. Green stays at the 0.9 of RayColor, since only the
    // opacity is animated.
    engine.runFrames(8, 0.1f);
    EXPECT_NE(ray->Line->startColor.a, before);
    EXPECT_EQ(ray->Line->startColor.a, ray->AlphaCurve);
    EXPECT_EQ(ray->Line->endColor.a, ray->AlphaCurve);
    EXPECT_FLOAT_EQ(ray->Line->startColor.g, 0.9f);
}

TEST_F(Beams, OffsetsStayWithinTheRangeAndScaleAtEachEnd) {
    load(6, 0.6f, {1.0f, 0.5f, 2.0f});
    // The radii are set after the load but before any frame, in time for the first beam.
    beams->RadiusA = 1.0f;
    beams->RadiusB = 3.0f;
    // 0.6 s for 6 beams is one every 0.1 s; ten frames leave room for rounding in the countdown.
    engine.runFrames(10, 0.1f);
    ASSERT_EQ(beams->Spawned, 6);
    for (const auto& r : beams->rays) {
        RayBehavior* ray = r.get();
        ASSERT_NE(ray, nullptr);
        EXPECT_LE(std::fabs(ray->Offset.x), 1.0f);
        EXPECT_LE(std::fabs(ray->Offset.y), 0.5f);
        EXPECT_LE(std::fabs(ray->Offset.z), 2.0f);
        std::vector<sw::Vector3> p = ray->Line->worldPositions();
        sw::Vector3 a = p[0] - source->transform().position();
        sw::Vector3 b = p[1] - target->transform().position();
        // One offset serves both ends, scaled by the radius at each, so the shift at the target is
        // 3 / 1 times the one at the source: 0.5 along x there becomes 1.5 here.
        EXPECT_LT(sw::Vector3::Distance(b, a * 3.0f), 1e-3f);
    }
}

TEST(FloodlightBeamsOnTheSite, EveryTowerWithLampsGetsItsBeams) {
    sw::Engine engine;
    // Not a possible count, so a builder that never ran cannot pass for one that found no towers.
    int towers = -1;
    engine.scenes().registerScene(0, "Site", [&](sw::Scene& s) {
        for (float x : {70.0f, 186.0f}) {
            sw::GameObject& t = s.createObject("FloodlightTower");
            t.transform().setPosition({x, 10, 70});
            s.createObject("Lamps", &t).transform().setPosition({x, 21.6f, 70});
        }
        s.createObject("FloodlightTower");  // a tower without lamps gets none
        // Called last because it gets nothing but the scene: the towers and their lamps have to be
        // in it already.
        towers = FloodlightBeams::build(s);
    });
    engine.scenes().loadSceneNow(0);
    EXPECT_EQ(towers, 2);
    // These 4 s must cover the towers' whole spawning time, or Spawned would still be short of
    // NumRays.
    engine.runFrames(40, 0.1f);
    auto scripts = engine.scenes().activeScene()->findObjectsOfType<LightBeamsControlScript>();
    ASSERT_EQ(scripts.size(), 2u);
    for (auto* s : scripts) {
        EXPECT_EQ(s->Spawned, s->NumRays);
        EXPECT_EQ(s->SourceObject->name(), "Lamps");
        // The beams come down towards the compound.
        EXPECT_LT(s->TargetObject->transform().position().y,
                  s->SourceObject->transform().position().y);
    }
}
