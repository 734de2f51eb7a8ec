// The minimap and the full-screen map on the real gameplay scene: who the small map follows and
// which marker shows, level 3's hidden map, opening and closing the full map (clock, cameras,
// HUD), and a vehicle without a map point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/hud/MiniMap.h"
#include "game/levels/MapController.h"
#include "game/levels/MiniMapManager.h"
#include "game/scenes/GameplayScene.h"

using namespace game;

namespace {

struct Maps : ::testing::Test {
    sw::ScopedStore store{std::make_unique<sw::MemoryStore>()};
    sw::Engine engine;

    void SetUp() override {
        sw::Input::reset();
        engine.scenes().registerScene(GameplayScene::kBuildIndex, "Gameplay",
                                      [](sw::Scene& s) { GameplayScene::build(s); });
    }
    void TearDown() override { sw::Input::reset(); }

    void start(int level) {
        SaveKeys::levelno.write(level);
        engine.scenes().loadSceneNow(GameplayScene::kBuildIndex);
        engine.frame(1.0f / 60.0f);
        // The level starts under its objective dialog, frozen: the player closes it.
        EventManager::ObjectiveDialogeEvent.raise(false, "");
    }
    sw::Scene& scene() { return *engine.scenes().activeScene(); }
    sw::GameObject& vehicle(int i) { return *scene().find("Vehicles")->child(i); }
    MapController& controller() { return *scene().findObjectOfType<MapController>(); }
    MiniMap& miniMap() { return *scene().findObjectOfType<MiniMap>(); }
    sw::Camera& camera(const char* name) { return *scene().find(name)->getComponent<sw::Camera>(); }
    bool shown(const char* path) { return scene().find(path) != nullptr; }
    float hudAlpha() {
        auto* g = scene()
                      .find("Canvas/TimerPanel")
                      ->transform()
                      .parent()
                      ->gameObject()
                      .getComponent<sw::CanvasGroup>();
        return g ? g->alpha : 1.0f;
    }
};

TEST_F(Maps, TheLevelsVehicleIsFollowedAndOnlyItShowsTheYouAreHereMarker) {
    start(1);
    sw::GameObject& truck = vehicle(0);
    EXPECT_EQ(miniMap().target(), &truck);
    ASSERT_NE(MiniMapManager::markerOf(truck), nullptr);
    EXPECT_TRUE(MiniMapManager::markerOf(truck)->activeSelf());
    EXPECT_FALSE(MiniMapManager::markerOf(vehicle(1))->activeSelf());

    // The map camera stands above the truck, looking down, the truck in the lower part of the
    // picture (the view looks ahead).
    engine.runFrames(30, 1.0f / 60.0f);
    sw::Camera& mini = camera("MiniMapCamera");
    sw::Vector3 seen = mini.worldToViewportPoint(truck.transform().position());
    EXPECT_NEAR(seen.x, 0.5f, 0.02f);
    EXPECT_GT(seen.y, 0.2f);
    EXPECT_LT(seen.y, 0.45f);
    EXPECT_LT(mini.transform().forward().y, -0.99f);

    // Switching machines moves the marker to the new one and the map with it.
    EventManager::MiniMapTargetEvent.raise(&vehicle(1));
    EXPECT_EQ(miniMap().target(), &vehicle(1));
    EXPECT_TRUE(MiniMapManager::markerOf(vehicle(1))->activeSelf());
    EXPECT_FALSE(MiniMapManager::markerOf(truck)->activeSelf());
}

TEST_F(Maps, MarkersAreDrawnByTheMapsAndNotByTheDrivingView) {
    start(1);
    const uint32_t bit = 1u << MiniMap::kMarkerLayer;
    EXPECT_EQ(camera("Main Camera").cullingMask & bit, 0u);
    EXPECT_NE(camera("MiniMapCamera").cullingMask & bit, 0u);
    EXPECT_NE(scene().find("MapCamera"), nullptr);
    // The level's zone has its map frame on the marker layer, high above the site.
    sw::GameObject* zone = scene().find("MapZone");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->layer(), MiniMap::kMarkerLayer);
    EXPECT_FLOAT_EQ(zone->transform().position().y, MiniMap::kMarkerHeight);
}

TEST_F(Maps, TheFullMapStopsTheClockHidesTheHudAndCloseBringsEverythingBack) {
    start(1);
    MapController& map = controller();
    sw::Camera& full = camera("MapCamera");
    sw::Camera& main = camera("Main Camera");
    ASSERT_FALSE(full.enabled());

    map.zoom();
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
    EXPECT_TRUE(full.enabled());
    EXPECT_FALSE(main.enabled());
    EXPECT_TRUE(shown("Canvas/FullMap/Close"));
    EXPECT_FALSE(shown("Canvas/MiniMap"));
    EXPECT_EQ(hudAlpha(), 0.0f);
    // A second press while open changes nothing that closing must undo.
    map.zoom();

    map.Cross();
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);
    EXPECT_FALSE(full.enabled());
    EXPECT_TRUE(main.enabled());
    EXPECT_FALSE(shown("Canvas/FullMap"));
    EXPECT_TRUE(shown("Canvas/MiniMap/MapButton"));
    EXPECT_EQ(hudAlpha(), 1.0f);
}

TEST_F(Maps, TheClockStandsStillWhileTheMapIsOpen) {
    start(1);
    engine.runFrames(10, 1.0f / 60.0f);
    controller().zoom();
    const double before = sw::Time::time();
    engine.runFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(sw::Time::time(), before);
    controller().Cross();
    engine.runFrames(60, 1.0f / 60.0f);
    EXPECT_NEAR(sw::Time::time() - before, 1.0, 0.05);
}

TEST_F(Maps, ClosingSetsTimeRunningEvenWhenTheGameWasPausedBefore) {
    start(1);
    sw::Time::setTimeScale(0.0f);  // a freezing dialog was open
    controller().zoom();
    controller().Cross();
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);
}

TEST_F(Maps, LevelThreeStartsWithoutTheSmallMapAndTheFullMapBringsItBack) {
    start(3);
    EXPECT_FALSE(shown("Canvas/MiniMap"));
    controller().zoom();
    controller().Cross();
    EXPECT_TRUE(shown("Canvas/MiniMap"));
}

TEST_F(Maps, OtherLevelsStartWithTheSmallMap) {
    for (int level : {1, 2, 4, 10, 31}) {
        SCOPED_TRACE(level);
        start(level);
        EXPECT_TRUE(shown("Canvas/MiniMap"));
    }
}

TEST_F(Maps, KeyMOpensWhileTheGameRunsAndClosesAgain) {
    start(1);
    auto pressM = [&] {
        // The app's input hook turns queued keys into this frame's state; here by hand.
        sw::Input::pressKey("M");
        sw::Input::beginFrame();
        engine.frame(1.0f / 60.0f);
        sw::Input::releaseKey("M");
        sw::Input::beginFrame();
        engine.frame(1.0f / 60.0f);
    };
    pressM();
    EXPECT_TRUE(controller().isOpen());
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
    pressM();
    EXPECT_FALSE(controller().isOpen());
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);
    // Over a freezing dialog the key leaves the clock alone.
    sw::Time::setTimeScale(0.0f);
    pressM();
    EXPECT_FALSE(controller().isOpen());
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
}

TEST(MiniMapManagerAlone, AVehicleWithoutAMapPointIsFollowedWithoutAMarkerAndTheMissIsLogged) {
    sw::Engine engine;
    MiniMap* map = nullptr;
    sw::GameObject* bare = nullptr;
    sw::GameObject* marked = nullptr;
    engine.scenes().registerScene(0, "Maps", [&](sw::Scene& s) {
        map = &s.createObject("MiniMap").addComponent<MiniMap>();
        s.createObject("Manager").addComponent<MiniMapManager>().target = map;
        bare = &s.createObject("Bare");
        marked = &s.createObject("Marked");
        sw::GameObject& point = s.createObject("VMapPoint", marked);
        s.createObject("Marker", &point).setActive(false);
    });
    engine.scenes().loadSceneNow(0);
    std::vector<std::string> warnings;
    int sink = sw::Log::addSink([&](sw::LogLevel level, std::string_view line) {
        if (level == sw::LogLevel::Warning)
            warnings.emplace_back(line);
    });

    EventManager::MiniMapTargetEvent.raise(marked);
    EventManager::MiniMapTargetEvent.raise(bare);
    sw::Log::removeSink(sink);

    EXPECT_EQ(map->target(), bare);
    // The marker of the machine left behind goes out; the bare one has none to show.
    EXPECT_FALSE(marked->child("VMapPoint/Marker")->activeSelf());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Bare"), std::string::npos);
    EXPECT_NE(warnings[0].find("VMapPoint"), std::string::npos);
}

}  // namespace
