// The excavator's bucket and level 7's loose stones on the real gameplay scene: the bucket's
// tool colliders are triggers in the ground, yet its inside still carries a stone.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/levels/ExcavatorDiging.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/ExcavatorBuilder.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MachineTuning.h"
#include "game/scenes/SiteLayout.h"
#include "game/tools/DumperToolWorking.h"
#include "game/tools/ExcavatorToolsWorking.h"

using namespace game;

namespace {

struct BucketStones : ::testing::Test {
    sw::ScopedStore store{std::make_unique<sw::MemoryStore>()};
    sw::Engine engine;

    void SetUp() override {
        SaveKeys::levelno.write(7);
        engine.scenes().registerScene(GameplayScene::kBuildIndex, "Gameplay",
                                      [](sw::Scene& s) { GameplayScene::build(s); });
        engine.scenes().loadSceneNow(GameplayScene::kBuildIndex);
        engine.frame(0.0f);
        EventManager::ObjectiveDialogeEvent.raise(false, "");  // the player closes it
        runSeconds(1.0f);
    }
    void TearDown() override {
        for (const char* axis : {"Vertical1", "Horizontal1", "Vertical", "Horizontal"})
            sw::Input::setVirtualAxis(this, axis, 0.0f);
        engine.scenes().shutdown();
    }
    sw::Scene& scene() { return *engine.scenes().activeScene(); }
    void runSeconds(float s) { engine.runFrames(static_cast<int>(s * 50.0f + 0.5f), 0.02f); }
    ExcavatorToolsWorking& arm() { return *scene().findObjectOfType<ExcavatorToolsWorking>(); }
    sw::Transform& bucket() { return arm().scoopTool.get()->transform(); }
    // Moves a joint by `degrees` through its joystick axis (25 degrees a second at full
    // deflection, `push` of it at a part deflection), the other axes at rest; `with` moves a
    // second joint of the other joystick by as much at the same time.
    void turn(const char* axis, float degrees, const char* with = nullptr, float by = 0.0f,
              float push = 1.0f) {
        sw::Input::setVirtualAxis(this, axis, degrees > 0 ? push : -push);
        if (with)
            sw::Input::setVirtualAxis(this, with, by > 0 ? push : -push);
        runSeconds(std::fabs(degrees) / (25.0f * push));
        sw::Input::setVirtualAxis(this, axis, 0.0f);
        if (with)
            sw::Input::setVirtualAxis(this, with, 0.0f);
    }
    void to(const char* axis, const sw::Ref<sw::GameObject>& joint, float degrees) {
        turn(axis, degrees - angle(joint));
    }
    float angle(const sw::Ref<sw::GameObject>& joint) {
        return ExcavatorToolsWorking::jointAngle(*joint.get());
    }
    sw::GameObject& stone(int index) {
        sw::Transform* level = scene().findObjectOfType<LevelManager>()->transform().getChild(6);
        return level->find("Stone" + std::to_string(index))->gameObject();
    }
    bool inBucket(const sw::GameObject& s) {
        sw::Vector3 p = bucket().inverseTransformPoint(s.transform().position());
        return (p - ExcavatorBuilder::bucketInside()).magnitude() < 0.7f;
    }
    // The truck's bed in its own frame: over its floor, inside its walls.
    bool inBed(const sw::GameObject& s) {
        const sw::Transform& bed =
            scene().findObjectOfType<DumperToolWorking>()->dumperBack.get()->transform();
        sw::Vector3 p = bed.inverseTransformPoint(s.transform().position());
        return std::fabs(p.x) < DumpTruckTuning::bedWidth / 2 && p.y > 0.0f && p.y < 1.8f &&
               p.z < 0.0f && p.z > -DumpTruckTuning::bedLength;
    }
    // Stone 4 lies nearest the truck, 56 degrees to the left of the machine's ahead.
    static constexpr float kStoneSlew = -56.0f;
};

float aboveGround(sw::Vector3 p) {
    return p.y - siteHeight(p.x, p.z);
}

}  // namespace

TEST_F(BucketStones, TheBucketSweptUnderAStoneCarriesItOverTheTrucksWallsAndDropsItIn) {
    sw::GameObject& s = stone(4);
    // Opened (bucket 90), the stick out to 80 and slewed over the stone, the boom lowered to
    // 36: the teeth come down beyond the stone. Nothing is dug.
    to("Horizontal", arm().scoopTool, 90.0f);
    to("Vertical", arm().smallArm, 80.0f);
    turn("Horizontal1", kStoneSlew);
    to("Vertical1", arm().bigArm, 36.0f);
    EXPECT_FALSE(inBucket(s));
    // The stick comes in: the teeth sweep under the stone and it slides into the mouth.
    to("Vertical", arm().smallArm, 33.0f);
    runSeconds(0.3f);
    EXPECT_TRUE(inBucket(s));
    EXPECT_FALSE(ExcavatorDiging::isdigg);

    // Boom up with the bucket curling (the mouth keeps its facing), then the stick out and
    // the bucket curled in turn, the mouth kept within some 20 degrees of straight up.
    turn("Vertical1", 19.0f, "Horizontal", -19.0f);
    for (auto [axis, by] : {std::pair{"Horizontal", -20.0f},
                            {"Vertical", 20.0f},
                            {"Horizontal", -25.0f},
                            {"Vertical", 22.0f},
                            {"Horizontal", -26.0f},
                            {"Vertical", 13.0f}})
        turn(axis, by);
    runSeconds(0.3f);
    ASSERT_TRUE(inBucket(s));
    // Its underside is clear of the truck's walls (3.05 m above the ground).
    EXPECT_GT(aboveGround(s.transform().position()) - 0.225f, 3.1f);

    // Slewed gently round over the bed and tipped: it drops in and counts once.
    turn("Horizontal1", -36.0f, nullptr, 0.0f, 0.7f);
    ASSERT_TRUE(inBucket(s));
    EXPECT_EQ(LevelManager::dumperTasks, 0);
    to("Horizontal", arm().scoopTool, 90.0f);
    runSeconds(1.5f);
    EXPECT_TRUE(inBed(s));
    EXPECT_EQ(s.tag(), "Untagged");
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    runSeconds(1.0f);
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    EXPECT_EQ(LevelManager::excavatorTasks, 0);
}
TEST_F(BucketStones, AStoneShovedAlongTheGroundIntoTheTrucksSideMeetsItAndCountsOnce) {
    // A stone sliding along the ground at the truck's side (as a bucket pushes one) is
    // stopped by the skirts under the bed, so it touches the truck and counts, rather than
    // passing under the bed and the narrow chassis.
    sw::GameObject& s = stone(4);
    const float side = 104.0f + DumpTruckTuning::bedWidth / 2;  // the truck waits at z 104
    s.transform().setPosition({84.0f, siteHeight(84.0f, side + 1.5f) + 0.25f, side + 1.5f});
    runSeconds(0.5f);
    ASSERT_EQ(s.tag(), "stone");
    s.getComponent<sw::RigidBody>()->setVelocity({0, 0, -3.0f});
    runSeconds(1.5f);
    EXPECT_GT(s.transform().position().z, side) << "stopped at the truck's side";
    EXPECT_EQ(s.tag(), "Untagged");
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    runSeconds(1.0f);  // resting against the truck it counts no more
    EXPECT_EQ(LevelManager::dumperTasks, 1);
}
