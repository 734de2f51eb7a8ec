// The interim parking task: a zone's footprint, and completion only for the parking levels.

#include <gtest/gtest.h>

#include "DrivingScene.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/SaveKeys.h"
#include "game/levels/LevelManager.h"
#include "game/vehicle/ParkingStandIn.h"

using namespace game;

// Checks parking in two parts: the footprint test on a turned box, and the parking component on a
// truck standing in a tagged trigger zone. The first passes points straight to insideZone. The
// second counts GameCompleteEvent through a probe and reads the task counter, which together show
// whether the level was completed and how often. The saved level number and the static task
// counters outlive a scene, so they are set before each load.
TEST(ParkingZoneFootprint, APointCountsInsideTheTurnedRectangle) {
    sw::Engine engine;
    sw::BoxCollider* zone = nullptr;
    engine.scenes().registerScene(0, "Zone", [&](sw::Scene& s) {
        sw::GameObject& z = s.createObject("Zone");
        z.transform().setPosition({100, 10, 100});
        z.transform().setRotation(sw::Quaternion::Euler(0, 90, 0));  // long side along x
        zone = &z.addComponent<sw::BoxCollider>(sw::Vector3{4, 3, 10}, sw::Vector3{0, 1.5f, 0});
    });
    engine.scenes().loadSceneNow(0);
    // Turned by 90 degrees, the side of 10 spans x 95 to 105 and the side of 4 spans z 98 to 102,
    // so 104.9 is in and 105.2 is out. Height does not count: the point at y 30 is far above the
    // box and still inside.
    struct Case {
        sw::Vector3 p;
        bool inside;
    } cases[] = {{{100, 10, 100}, true},    {{104.9f, 10, 100}, true},  {{105.2f, 10, 100}, false},
                 {{100, 10, 101.9f}, true}, {{100, 10, 102.2f}, false}, {{96, 30, 99}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ParkingStandIn::insideZone(*zone, c.p), c.inside) << c.p.x << "," << c.p.z;
}

namespace {

struct Parking : game::test::DrivingScene {
    int completions = 0;
    void SetUp() override {
        DrivingScene::SetUp();
        LevelManager::dumperTasks = LevelManager::excavatorTasks = 0;
        // With one task in all and none done, a single parking is enough to complete the level.
        LevelManager::totalTasks = 1;
    }
    // Listens only while enabled, so the event keeps no handler to a disabled probe. Complete uses
    // count unchecked, so it has to be set before the first frame.
    struct Probe : sw::Component {
        int* count = nullptr;
        void onEnable() override { EventManager::GameCompleteEvent.add(*this, &Probe::Complete); }
        void onDisable() override {
            EventManager::GameCompleteEvent.remove(*this, &Probe::Complete);
        }
        void Complete() { ++*count; }
    };
    Probe* probe = nullptr;
    // The truck standing still in a zone of level `level`.
    void standInZone(int level) {
        SaveKeys::levelno.write(level);
        load(false, [this](sw::Scene& s) {
            // Left at its default position, the zone surrounds the truck.
            sw::GameObject& z = s.createObject("ParkingZone0");
            z.setTag("parking");
            z.addComponent<sw::BoxCollider>(sw::Vector3{4, 3, 10}, sw::Vector3{0, 1.5f, 0})
                .setIsTrigger(true);
            truck->gameObject().addComponent<ParkingStandIn>();
            probe = &s.createObject("Probe").addComponent<Probe>();
            probe->count = &completions;
        });
    }
};

}  // namespace

TEST_F(Parking, ATruckStandingInTheZoneCompletesAParkingLevelOnce) {
    standInZone(1);
    // The truck stays in the zone after completing, so a repeated completion would show as a count
    // above 1.
    frames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(LevelManager::dumperTasks, 1);
}

TEST_F(Parking, OtherLevelsAreLeftToTheirOwnTasks) {
    standInZone(4);
    frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(LevelManager::dumperTasks, 0);
}
