// The truck's tasks on the real truck and real physics: zones, water, stones hitting the
// truck, the growing sand heap and the sound switch.

#include <gtest/gtest.h>

#include "TruckScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFactory.h"
#include "game/core/SaveKeys.h"

using namespace game;
using game::test::TruckScene;

namespace {

struct Tasks : TruckScene {
    // A parking zone like the gameplay scene's: a 4 x 10 m trigger tagged "parking", its long
    // side along z, centred `z` metres ahead of the truck.
    static sw::GameObject& zone(sw::Scene& s, const char* name, float z) {
        sw::GameObject& o = s.createObject(name);
        o.setTag("parking");
        o.transform().setPosition({0, 0, z});
        o.addComponent<sw::BoxCollider>(sw::Vector3{4, 3, 10}, sw::Vector3{0, 1.5f, 0})
            .setIsTrigger(true);
        return o;
    }
    // A loose stone tagged "stone" held `height` metres above the middle of the bed.
    static sw::GameObject& stone(sw::Scene& s, float x, float height) {
        sw::GameObject& o = s.createObject("Stone");
        o.setTag("stone");
        o.transform().setPosition({x, 1.35f + height, -1.0f});
        o.addComponent<sw::BoxCollider>(sw::Vector3{0.6f, 0.45f, 0.55f});
        o.addComponent<sw::RigidBody>().setMass(60.0f);
        return o;
    }
    // Moves the truck forward by `metres` along +z over `seconds` (a teleport per frame).
    void roll(float metres, float seconds) {
        int n = static_cast<int>(seconds / 0.02f);
        sw::Transform& t = truck->transform();
        sw::Vector3 start = t.position();
        for (int i = 1; i <= n; ++i) {
            t.setPosition(start + sw::Vector3{0, 0, metres * i / n});
            frame();
        }
    }
};

}  // namespace

TEST_F(Tasks, HandlersAreOnTheHubOnlyWhileEnabledAndOnlyOnce) {
    loadLevel(1, 0);
    tasks->setEnabled(false);
    EventManager::DumperSandScaleEvent.raise();
    EventManager::DumperStonesEvent.raise(true);
    EXPECT_FALSE(sand().activeSelf());
    EXPECT_FALSE(stones().activeSelf());
    tasks->setEnabled(true);
    EventManager::DumperSandScaleEvent.raise();
    EventManager::DumperStonesEvent.raise(true);
    EventManager::DumperUpperColliderEvent.raise(true);
    EXPECT_TRUE(sand().activeSelf());
    EXPECT_EQ(sand().transform().localScale(), (sw::Vector3{1, 1, 1}));
    EXPECT_TRUE(stones().activeSelf());
    EXPECT_TRUE(tasks->UperCollider.get()->activeSelf());
    // One bucket grows the heap by one bucket's worth, not twice.
    EventManager::fillUpDumperSandEvent.raise();
    wait(1.0f);
    EXPECT_NEAR(sand().transform().localScale().x, 1.31f, 1e-4f);
    EventManager::DumperStonesEvent.raise(false);
    EXPECT_FALSE(stones().activeSelf());
}

TEST_F(Tasks, EachBucketGrowsTheHeapBy031In31Steps) {
    loadLevel(3, 0);
    const sw::Vector3 start = sand().transform().localScale();
    EXPECT_FALSE(sand().activeSelf());  // no sand until the first bucket
    for (int bucket = 1; bucket <= 3; ++bucket) {
        EventManager::fillUpDumperSandEvent.raise();
        EXPECT_TRUE(sand().activeSelf() || bucket == 1);
        // One step per frame of 0.02 s; the heap stops growing after the 31st.
        int steps = 0;
        float last = sand().transform().localScale().x;
        for (int i = 0; i < 60; ++i) {
            frame();
            float now = sand().transform().localScale().x;
            steps += now != last ? 1 : 0;
            last = now;
        }
        EXPECT_EQ(steps, 31) << "bucket " << bucket;
        sw::Vector3 s = sand().transform().localScale();
        for (float v : {s.x - start.x, s.y - start.y, s.z - start.z})
            EXPECT_NEAR(v, 0.31f * bucket, 1e-4f) << "bucket " << bucket;
        EXPECT_EQ(tasks->counter, 0.0f);
    }
    // Three buckets fill the heap from its starting pile.
    EXPECT_NEAR(sand().transform().localScale().y, 1.0f, 1e-4f);
}

TEST_F(Tasks, ParkingCompletesALevelWhoseOnlyTaskItIsOnceTheTruckIsIn) {
    sw::GameObject* z = nullptr;
    loadLevel(1, 0, [&](sw::Scene& s) { z = &zone(s, "ParkingZone0", 10.0f); });
    // The zone starts 5 m ahead: the nose touches it first, which is not yet being in it.
    roll(5.0f, 0.5f);
    EXPECT_EQ(LevelManager::dumperTasks, 0);
    roll(5.0f, 0.5f);  // centre 10 m on, both ends over the zone
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    EXPECT_EQ(probe->completes, 1);
    EXPECT_FALSE(z->activeSelf());
    EXPECT_EQ(z->tag(), "Untagged");
    EXPECT_EQ(probe->workModeOn, 0);
    EXPECT_FALSE(truck->getComponent<sw::RigidBody>()->isKinematic());
}

TEST_F(Tasks, ATruckDrivenThroughFastStillCountsAndASecondPassCountsNothing) {
    sw::GameObject* z = nullptr;
    loadLevel(1, 0, [&](sw::Scene& s) { z = &zone(s, "ParkingZone0", 12.0f); });
    roll(24.0f, 1.0f);  // 24 m/s straight through
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    EXPECT_EQ(probe->completes, 1);
    roll(-24.0f, 1.0f);
    roll(24.0f, 1.0f);
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    EXPECT_EQ(probe->completes, 1);
    (void)z;
}

TEST_F(Tasks, ParkingWithTheMissionGoingOnParksTheTruckForWork) {
    loadLevel(2, 0, [&](sw::Scene& s) { zone(s, "ParkingZone0", 10.0f); });
    roll(10.0f, 1.0f);
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    EXPECT_EQ(probe->completes, 0);
    EXPECT_TRUE(truck->getComponent<sw::RigidBody>()->isKinematic());
    EXPECT_EQ(probe->workModeOn, 1);
    EXPECT_EQ(probe->objective, "把沙子放到指定地点");
}

TEST_F(Tasks, WaterFailsTheLevelOnce) {
    loadLevel(1, 0, [&](sw::Scene& s) {
        sw::GameObject& w = s.createObject("WaterVolume");
        w.setTag("water");
        w.transform().setPosition({0, 0.5f, 8});
        w.addComponent<sw::BoxCollider>(sw::Vector3{10, 1, 4}).setIsTrigger(true);
    });
    roll(8.0f, 0.5f);
    roll(-8.0f, 0.5f);
    roll(8.0f, 0.5f);
    EXPECT_EQ(probe->fails, 1);
    EXPECT_EQ(probe->completes, 0);
}

TEST_F(Tasks, EveryStoneDroppedOnTheTruckCountsOnceAndTheFifthCompletes) {
    // Level 7: five truck tasks; the truck is frozen where it waits.
    std::vector<sw::GameObject*> dropped;
    loadLevel(5, 0, [&](sw::Scene& s) {
        for (int i = 0; i < 4; ++i)
            dropped.push_back(&stone(s, -0.6f + 0.4f * i, 1.5f + 1.2f * i));
    });
    EventManager::DumperUpperColliderEvent.raise(true);
    truck->getComponent<sw::RigidBody>()->setConstraints(sw::RigidbodyConstraints::FreezeAll);
    wait(3.0f);  // they fall, land in the bed and stay there, touching it
    EXPECT_EQ(LevelManager::dumperTasks, 4);
    EXPECT_EQ(probe->completes, 0);
    for (sw::GameObject* d : dropped) {
        EXPECT_EQ(d->tag(), "Untagged");
        sw::Vector3 p =
            tool->dumperBack.get()->transform().inverseTransformPoint(d->transform().position());
        EXPECT_GT(p.y, 0.0f);  // on the floor, inside the walls
        EXPECT_LT(std::fabs(p.x), 1.2f);
        EXPECT_LT(p.z, 0.0f);
        EXPECT_GT(p.z, -5.4f);
    }
    // The last lands on the others: in the bed without touching the truck itself.
    sw::GameObject& last = stone(*scene, 0.3f, 1.5f);
    wait(1.5f);
    EXPECT_EQ(LevelManager::dumperTasks, 5);
    EXPECT_EQ(probe->completes, 1);
    EXPECT_EQ(last.tag(), "Untagged");
}

TEST_F(Tasks, TheMusicSwitchMutesAndUnmutesTheTruckNextFrame) {
    loadLevel(1, 0);
    ASSERT_FALSE(tasks->musucs.empty());
    sw::AudioSource* engineSound = tasks->musucs[0].get();
    ASSERT_NE(engineSound, nullptr);
    SaveKeys::music.write(1);
    frame();
    EXPECT_TRUE(engineSound->mute());
    SaveKeys::music.write(0);
    frame();
    EXPECT_FALSE(engineSound->mute());
}
