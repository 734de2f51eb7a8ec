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
#include "game/scenes/GameplayScene.h"
#include "game/scenes/SiteLayout.h"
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
    // Moves a joint by `degrees` through its joystick axis at full deflection (25 degrees a
    // second), the other axes at rest; `with` moves a second joint by as much at the same time.
    void turn(const char* axis, float degrees, const char* with = nullptr, float by = 0.0f) {
        sw::Input::setVirtualAxis(this, axis, degrees > 0 ? 1.0f : -1.0f);
        if (with)
            sw::Input::setVirtualAxis(this, with, by > 0 ? 1.0f : -1.0f);
        runSeconds(std::fabs(degrees) / 25.0f);
        sw::Input::setVirtualAxis(this, axis, 0.0f);
        if (with)
            sw::Input::setVirtualAxis(this, with, 0.0f);
    }
    float angle(const sw::Ref<sw::GameObject>& joint) {
        return ExcavatorToolsWorking::jointAngle(*joint.get());
    }
    sw::GameObject& stone(int index) {
        sw::Transform* level = scene().findObjectOfType<LevelManager>()->transform().getChild(6);
        return level->find("Stone" + std::to_string(index))->gameObject();
    }
    // The middle of the bucket's inside, in the bucket's own frame.
    static constexpr sw::Vector3 kInside{-0.66f, 0.35f, 0.0f};
};

float aboveGround(sw::Vector3 p) {
    return p.y - siteHeight(p.x, p.z);
}

}  // namespace

TEST_F(BucketStones, ABucketRaisedUnderAStoneOnTheGroundLiftsItAndCarriesIt) {
    // Boom down and stick in to 33 and 46, the bucket curled in (opening up): its body lies
    // under the ground 6.5 m ahead, its pivot just above it, so nothing is dug.
    turn("Vertical1", 33.0f - angle(arm().bigArm));
    turn("Vertical", 46.0f - angle(arm().smallArm));
    turn("Horizontal", 1.0f - angle(arm().scoopTool));
    runSeconds(0.5f);
    EXPECT_FALSE(ExcavatorDiging::isdigg);
    sw::Vector3 inside = bucket().transformPoint(kInside);
    ASSERT_LT(aboveGround(inside), -0.2f) << "the bucket's inside is in the ground";

    // A stone laid on the ground right over it rests on the ground: the bucket's colliders
    // there are triggers, and its inside is under the surface.
    sw::GameObject& s = stone(0);
    s.transform().setPosition({inside.x, siteHeight(inside.x, inside.z) + 0.3f, inside.z});
    runSeconds(1.0f);
    sw::Vector3 rest = s.transform().position();
    EXPECT_NEAR(aboveGround(rest), 0.225f, 0.05f) << "on the ground";

    // Raising the boom with the stick coming in (the bucket keeps its tilt) brings the bucket
    // up under it: the stone rides up in the bucket.
    turn("Vertical1", 20.0f, "Vertical", -20.0f);
    runSeconds(0.5f);
    sw::Vector3 lifted = s.transform().position();
    EXPECT_GT(aboveGround(lifted), 0.8f) << "off the ground";
    EXPECT_LT((lifted - bucket().transformPoint(kInside)).magnitude(), 0.6f) << "in the bucket";

    // It rides along as the upper body slews.
    turn("Horizontal1", -30.0f);
    runSeconds(0.5f);
    sw::Vector3 carried = s.transform().position();
    EXPECT_GT((carried - lifted).magnitude(), 2.0f) << "moved with the arm";
    EXPECT_LT((carried - bucket().transformPoint(kInside)).magnitude(), 0.6f) << "in the bucket";
    EXPECT_EQ(LevelManager::dumperTasks, 0);
}
TEST_F(BucketStones, AStonePushedAgainstTheWaitingTruckCountsOnce) {
    // The bucket hangs teeth down at the stones' distance, its pivot 0.9 m above the ground,
    // and the upper body slews left to the truck: its side pushes the nearest stone along the
    // ground into the truck's side, under its bed, where the skirts stop it.
    turn("Horizontal1", 42.0f);
    turn("Vertical", 25.8f - angle(arm().smallArm));
    turn("Horizontal", 92.1f - angle(arm().scoopTool));
    turn("Vertical1", 42.1f - angle(arm().bigArm));
    sw::GameObject& s = stone(0);
    sw::Vector3 start = s.transform().position();
    turn("Horizontal1", -127.0f);
    runSeconds(0.5f);
    EXPECT_GT((s.transform().position() - start).magnitude(), 5.0f) << "pushed along";
    EXPECT_EQ(s.tag(), "Untagged");
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    // Still pressed against the truck, it counts no more.
    turn("Horizontal1", -5.0f);
    runSeconds(1.0f);
    EXPECT_EQ(LevelManager::dumperTasks, 1);
}
