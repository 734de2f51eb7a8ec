// What follows the bed on the real truck: the stones load riding along and tipping out as
// loose stones, the telescopic ram meeting the bed and the tailgate hanging plumb.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TruckScene.h"
#include "engine/physics/RigidBody.h"
#include "game/tools/DumpBedLinkage.h"
#include "game/tools/SandSpill.h"

using namespace game;
using game::test::TruckScene;

namespace {

struct Loads : TruckScene {
    std::vector<sw::GameObject*> looseStones() const {
        std::vector<sw::GameObject*> out;
        for (sw::GameObject* o : scene->rootObjects())
            if (o->name() == "LooseStone")
                out.push_back(o);
        return out;
    }
};

}  // namespace

TEST_F(Loads, TheStonesRideWithTheTruckUntilTheBedTipsThemOut) {
    loadLevel(2, 1);  // level 8, parked in the zone
    EventManager::DumperStonesEvent.raise(true);
    auto* body = truck->getComponent<sw::RigidBody>();
    body->setIsKinematic(true);
    ASSERT_EQ(stones().transform().childCount(), 5);
    const sw::Vector3 before = stones().transform().getChild(0)->position();
    truck->transform().setPosition({0, 0, 6});
    wait(0.5f);
    EXPECT_NEAR((stones().transform().getChild(0)->position() - before).z, 6.0f, 1e-3f);

    raiseTo(25.0f);  // poured (the level's last task), but not yet steep enough to slide
    EXPECT_EQ(stones().transform().childCount(), 5);
    EXPECT_TRUE(looseStones().empty());
    raiseTo(55.0f);
    wait(4.0f);
    EXPECT_FALSE(stones().activeSelf());  // the bed is empty now
    std::vector<sw::GameObject*> loose = looseStones();
    ASSERT_EQ(loose.size(), 5u);
    for (sw::GameObject* s : loose) {
        EXPECT_NE(s->getComponent<sw::RigidBody>(), nullptr);
        EXPECT_EQ(s->tag(), "Untagged");  // a tipped-out load is not a stone to collect
        sw::Vector3 p = truck->transform().inverseTransformPoint(s->transform().position());
        EXPECT_LT(p.y, 0.6f) << "on the ground";
        EXPECT_LT(p.z, -3.75f) << "behind the tail";
        EXPECT_LT(std::fabs(p.x), 2.5f);
    }
    EXPECT_EQ(LevelManager::dumperTasks, 2);
    EXPECT_EQ(probe->completes, 1);
    EXPECT_EQ(probe->fails, 0);
}

TEST_F(Loads, TheRamReachesTheBedAndTheTailgateHangsPlumb) {
    loadLevel(2, 0);
    auto* linkage = truck->getComponent<DumpBedLinkage>();
    ASSERT_NE(linkage, nullptr);
    sw::GameObject& bed = *tool->dumperBack.get();
    sw::GameObject& bar = *tool->dumperBackBar.get();
    sw::GameObject& gate = *linkage->tailgate.get();
    struct Pose {
        float bed, bar;
    } const poses[] = {{7, 20}, {20, 56}, {32, 90}, {55, 90}};  // poses of a lift from rest
    for (const Pose& p : poses) {
        bed.transform().setLocalEulerAngles({p.bed, 180, 0});
        bar.transform().setLocalEulerAngles({p.bar, 180, 0});
        truck->gameObject().setTag("Untagged");  // hold the pose: the stick is not read
        wait(2.0f);
        ASSERT_GT(linkage->targetExtension(), 0.0f) << p.bed << "/" << p.bar;
        // The tip of the innermost stage lies on the floor's underside.
        sw::GameObject& last = *linkage->stages.back().get();
        sw::Vector3 tip = last.transform().transformPoint({0, 0, -linkage->barrelLength / 2});
        sw::Vector3 n = bed.transform().up();
        float gap = sw::Vector3::Dot(tip - bed.transform().position(), n) + 0.12f;
        EXPECT_NEAR(gap, 0.0f, 0.05f) << p.bed << "/" << p.bar;
        EXPECT_GT(sw::Vector3::Dot(gate.transform().up(), truck->transform().up()), 0.999f);
        truck->gameObject().setTag("Vehicle");
    }
    // Folded flat under the lowered bed.
    bed.transform().setLocalEulerAngles({0, 180, 0});
    bar.transform().setLocalEulerAngles({0, 180, 0});
    wait(2.0f);
    EXPECT_EQ(linkage->extension(), 0.0f);
}

TEST_F(Loads, PouredSandLiesInAPileBehindTheTail) {
    loadLevel(2, 1);
    auto* spill = truck->getComponent<SandSpill>();
    ASSERT_NE(spill, nullptr);
    EventManager::DumperSandScaleEvent.raise();
    EventManager::fillUpDumperSandEvent.raise();  // a growing heap pours nothing
    wait(1.0f);
    EXPECT_EQ(spill->pile(), nullptr);
    raiseTo(20.0f);
    wait(2.0f);
    ASSERT_NE(spill->pile(), nullptr);
    EXPECT_NEAR(spill->poured(), 1.0f, 0.01f);
    sw::Vector3 p = truck->transform().inverseTransformPoint(spill->pile()->transform().position());
    EXPECT_NEAR(p.y, 0.0f, 0.05f);  // on the ground
    EXPECT_LT(p.z, -4.0f);          // behind the tail
    EXPECT_GT(spill->pile()->transform().localScale().x, 0.9f);
}
