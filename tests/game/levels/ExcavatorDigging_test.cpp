// The bucket's ground probe and what follows from it (scooping, pouring, one task per bucket
// tipped over the truck's bed, the level's completion), and the excavator body's parking and
// water tasks, on the excavator as the game builds it standing on a flat terrain.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/EventManager.h"
#include "game/levels/ExcavatorDiging.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/ExcavatorBuilder.h"
#include "game/tools/ExcavatorToolsWorking.h"
#include "game/vehicle/DrivingFixture.h"

using namespace game;
using game::test::DrivingFixture;

namespace {

class Outcomes : public sw::Component {
public:
    int completes = 0, fails = 0, fills = 0;
    void onEnable() override {
        EventManager::GameCompleteEvent.add(*this, &Outcomes::complete);
        EventManager::GameFailEvent.add(*this, &Outcomes::fail);
        EventManager::fillUpDumperSandEvent.add(*this, &Outcomes::fill);
    }
    void onDisable() override {
        EventManager::GameCompleteEvent.remove(*this, &Outcomes::complete);
        EventManager::GameFailEvent.remove(*this, &Outcomes::fail);
        EventManager::fillUpDumperSandEvent.remove(*this, &Outcomes::fill);
    }
    void complete() { ++completes; }
    void fail() { ++fails; }
    void fill() { ++fills; }
};

struct BucketWork : DrivingFixture {
    sw::GameObject* excavator = nullptr;
    ExcavatorToolsWorking* arm = nullptr;
    ExcavatorDiging* bucket = nullptr;
    Outcomes* outcomes = nullptr;

    void SetUp() override {
        DrivingFixture::SetUp();
        ExcavatorDiging::isdigg = false;
        LevelManager::dumperTasks = LevelManager::excavatorTasks = 0;
        LevelManager::dumperTotalTasks = 0;
        LevelManager::excavatorTotalTasks = LevelManager::totalTasks = 3;  // level 3's buckets
        load([&](sw::Scene& s) {
            flatTerrain(s);
            outcomes = &s.createObject("outcomes").addComponent<Outcomes>();
            sw::GameObject& vehicles = s.createObject("Vehicles");
            excavator = &ExcavatorBuilder::build(s, &vehicles);
            excavator->transform().setPosition({128, 10.05f, 128});
            excavator->setTag("Vehicle");
        });
        excavator->getComponent<sw::RigidBody>()->setConstraints(
            sw::RigidbodyConstraints::FreezeAll);
        arm = excavator->getComponent<ExcavatorToolsWorking>();
        bucket = arm->scoopTool.get()->getComponent<ExcavatorDiging>();
        ASSERT_NE(bucket, nullptr);
        pose(50, 70, 20);
        run(5);
    }
    void TearDown() override {
        ExcavatorDiging::isdigg = false;
        LevelManager::totalTasks = LevelManager::excavatorTasks = 0;
        LevelManager::dumperTasks = LevelManager::excavatorTotalTasks = 0;
    }

    void pose(float boom, float stick, float scoop) {
        arm->bigArm.get()->transform().setLocalEulerAngles({0, 0, boom});
        arm->smallArm.get()->transform().setLocalEulerAngles({0, 0, stick});
        arm->scoopTool.get()->transform().setLocalEulerAngles({0, 0, scoop});
    }
    void intoTheGround(float scoop) {
        pose(0, 118, scoop);
        run(3);
    }
    bool shown(int child) const { return arm->scoopTool.get()->child(child)->activeSelf(); }
    sw::Vector3 bucketAt() const { return arm->scoopTool.get()->transform().position(); }
    // A trigger volume with a tag, centred at a point.
    sw::GameObject& volume(const char* tag, sw::Vector3 at, sw::Vector3 size) {
        sw::GameObject& v = scene->createObject(tag);
        v.setTag(tag);
        v.transform().setPosition(at);
        v.addComponent<sw::BoxCollider>(size).setIsTrigger(true);
        return v;
    }
};

}  // namespace

TEST_F(BucketWork, TheProbeFindsTheGroundAboveABuriedBucketAndScoopsOnlyWhenTiltedUp) {
    EXPECT_FALSE(ExcavatorDiging::isdigg);  // travel pose: the bucket is in the air
    struct Case {
        float scoop;
        bool sand;
    } cases[] = {{20, true}, {80, true}, {100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scoop);
        pose(50, 70, c.scoop);
        bucket->StopParticles();
        run(3);
        intoTheGround(c.scoop);
        sw::Vector3 b = bucketAt();
        ASSERT_LT(b.y, 9.0f);
        EXPECT_TRUE(ExcavatorDiging::isdigg);
        EXPECT_TRUE(ExcavatorDiging::isGrounded);
        // The hit is on the surface straight above the bucket.
        EXPECT_NEAR(ExcavatorDiging::hitPoint.x, b.x, 0.01f);
        EXPECT_NEAR(ExcavatorDiging::hitPoint.z, b.z, 0.01f);
        EXPECT_NEAR(ExcavatorDiging::hitPoint.y, 10.0f, 0.1f);
        EXPECT_EQ(shown(2), c.sand);
    }
    pose(55, 60, 20);
    run(2);
    EXPECT_FALSE(ExcavatorDiging::isdigg);
}

TEST_F(BucketWork, ATippedLoadPoursAnywhereAndIsGoneTwoSecondsLaterWithoutCounting) {
    intoTheGround(20);
    pose(55, 60, 20);  // lifted out with its load
    run(5);
    ASSERT_TRUE(shown(2));
    EXPECT_FALSE(shown(0));
    pose(55, 60, 110);
    run(1);
    EXPECT_TRUE(shown(0));  // pouring
    EXPECT_TRUE(shown(2));
    run(95);  // 1.9 s
    EXPECT_TRUE(shown(2));
    run(10);
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(shown(0));
    EXPECT_EQ(LevelManager::excavatorTasks, 0);
    EXPECT_EQ(outcomes->fills, 0);
}

TEST_F(BucketWork, ABucketTippedOverTheBedCountsOnceAndTheLastOneCompletesThreeSecondsLater) {
    LevelManager::excavatorTasks = 2;
    intoTheGround(20);
    pose(55, 60, 20);
    run(5);
    ASSERT_TRUE(shown(2));
    // The truck's bed volume around the lifted bucket.
    volume("dumpertrigger", bucketAt(), {4, 3, 4});
    run(20);
    EXPECT_EQ(LevelManager::excavatorTasks, 2);  // a load held up over the bed does not count
    pose(55, 60, 110);
    run(1);
    run(1);
    EXPECT_EQ(LevelManager::excavatorTasks, 3);
    EXPECT_EQ(outcomes->fills, 1);
    run(50);  // 1 s more over the bed, still pouring: the same bucket
    EXPECT_EQ(LevelManager::excavatorTasks, 3);
    EXPECT_EQ(outcomes->fills, 1);
    EXPECT_EQ(outcomes->completes, 0);
    run(95);  // 2.9 s after the count
    EXPECT_EQ(outcomes->completes, 0);
    run(10);
    EXPECT_EQ(outcomes->completes, 1);
    run(100);
    EXPECT_EQ(outcomes->completes, 1);
}

TEST_F(BucketWork, WhereTheLevelAsksForNoBucketsOfSandATippedOneCountsNothing) {
    // Level 7: five truck tasks (stones), none for the excavator. Four stones are in; a bucket
    // of sand tipped into the bed lands there as a load but must not stand in for the fifth.
    LevelManager::dumperTotalTasks = LevelManager::totalTasks = 5;
    LevelManager::excavatorTotalTasks = 0;
    LevelManager::dumperTasks = 4;
    intoTheGround(20);
    pose(55, 60, 20);
    run(5);
    ASSERT_TRUE(shown(2));
    volume("dumpertrigger", bucketAt(), {4, 3, 4});
    pose(55, 60, 110);
    run(2);
    EXPECT_EQ(outcomes->fills, 1);  // poured into the bed
    EXPECT_EQ(LevelManager::excavatorTasks, 0);
    EXPECT_EQ(LevelManager::dumperTasks, 4);
    run(250);  // past the 2 s pour and the 3 s a last bucket would take to complete
    EXPECT_FALSE(shown(2));
    EXPECT_EQ(outcomes->completes, 0);
}

TEST_F(BucketWork, BucketsBeforeTheLastCountWithoutCompletingAndANewLoadCountsAgain) {
    volume("dumpertrigger", {0, -50, 0}, {1, 1, 1});  // out of the way for now
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        intoTheGround(20);
        pose(55, 60, 20);
        run(5);
        ASSERT_TRUE(shown(2));
        sw::GameObject& bed = volume("dumpertrigger", bucketAt(), {4, 3, 4});
        pose(55, 60, 110);
        run(2);
        EXPECT_EQ(LevelManager::excavatorTasks, load);
        run(110);  // poured out
        EXPECT_FALSE(shown(2));
        scene->destroy(bed);
        pose(55, 60, 20);
        run(2);
    }
    run(200);
    EXPECT_EQ(outcomes->completes, 0);
}

TEST_F(BucketWork, InTheGroundTheBucketsCollidersBecomeTriggersAndSolidAgainOutOfIt) {
    auto solidity = [&] {
        std::vector<bool> out;
        for (auto* box : arm->scoopTool.get()->child(1)->getComponentsInChildren<sw::BoxCollider>())
            out.push_back(box->isTrigger());
        return out;
    };
    ASSERT_FALSE(solidity().empty());
    for (bool t : solidity())
        EXPECT_FALSE(t);
    intoTheGround(20);
    run(2);
    for (bool t : solidity())
        EXPECT_TRUE(t);
    pose(55, 60, 20);
    run(3);
    for (bool t : solidity())
        EXPECT_FALSE(t);
}

TEST_F(BucketWork, ParkingCompletesAtOnceWithTheMachineOverTheZoneButNotWithItsArmInIt) {
    LevelManager::totalTasks = 1000;
    sw::Vector3 c = excavator->transform().position();
    // A zone only the outstretched arm reaches, well ahead of the tracks.
    pose(45, 118, 20);
    run(1);
    ASSERT_GT(bucketAt().z - c.z, 7.0f);
    sw::GameObject& ahead = volume("parking", bucketAt(), {3, 3, 3});
    run(20);
    EXPECT_EQ(outcomes->completes, 0);
    EXPECT_TRUE(ahead.activeSelf());
    // The machine's own zone.
    sw::GameObject& zone = volume("parking", c + sw::Vector3{0, 1, 0.5f}, {6.5f, 3, 6.5f});
    run(2);
    EXPECT_EQ(outcomes->completes, 1);
    EXPECT_FALSE(zone.activeSelf());
    run(20);
    EXPECT_EQ(outcomes->completes, 1);
}

TEST_F(BucketWork, WaterFailsTheLevelOnceHoweverOftenTheMachineEntersIt) {
    sw::GameObject& water = volume("water", {0, -50, 0}, {8, 2, 8});
    for (int i = 0; i < 2; ++i) {
        water.transform().setPosition(excavator->transform().position());
        run(3);
        water.transform().setPosition({0, -50, 0});
        run(3);
    }
    EXPECT_EQ(outcomes->fails, 1);
    EXPECT_TRUE(water.compareTag("Untagged"));
}
