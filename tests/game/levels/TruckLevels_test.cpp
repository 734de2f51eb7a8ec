// The dump truck's levels on the real gameplay scene: the loads each level starts with, and
// level 7's five loose stones counted as they drop into the waiting truck's bed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/SiteLayout.h"
#include "game/tools/DumperToolWorking.h"

using namespace game;

namespace {

// Counts how often the level-complete event is raised, which is how the tests below see a level
// end. It listens only while enabled: the event is static and outlasts the scene, so a listener
// left on it could be called after its component is gone.
class EndCount : public sw::Component {
public:
    int completes = 0;
    void onEnable() override { EventManager::GameCompleteEvent.add(*this, &EndCount::complete); }
    void onDisable() override {
        EventManager::GameCompleteEvent.remove(*this, &EndCount::complete);
    }
    void complete() { ++completes; }
};

struct TruckLevels : ::testing::Test {
    // Made before the engine and, as members are destroyed in reverse order, still in place while
    // the engine goes down.
    sw::ScopedStore store{std::make_unique<sw::MemoryStore>()};
    sw::Engine engine;
    // Owned by the scene: each start points it at the new scene's counter, and it dangles once
    // that scene is shut down.
    EndCount* ends = nullptr;

    void start(int level) {
        // Saved before the load, so that the scene is built with the level already in the store.
        SaveKeys::levelno.write(level);
        engine.scenes().registerScene(GameplayScene::kBuildIndex, "Gameplay", [this](sw::Scene& s) {
            GameplayScene::build(s);
            ends = &s.createObject("EndCount").addComponent<EndCount>();
        });
        engine.scenes().loadSceneNow(GameplayScene::kBuildIndex);
        engine.frame(0.0f);
        EventManager::ObjectiveDialogeEvent.raise(false, "");  // the player closes it
    }
    void TearDown() override { engine.scenes().shutdown(); }
    sw::Scene& scene() { return *engine.scenes().activeScene(); }
    sw::GameObject& truck() { return *scene().find("Vehicles")->child(0); }
    DumperToolWorking& bed() { return *truck().getComponent<DumperToolWorking>(); }
    // Steps of 0.02 s. The cast cuts off the fraction, so the added half rounds to the nearest
    // frame: 1.5 s gives 75.
    void runSeconds(float s) { engine.runFrames(static_cast<int>(s * 50.0f + 0.5f), 0.02f); }
};

}  // namespace

TEST_F(TruckLevels, EachTruckLevelStartsWithItsLoad) {
    struct Case {
        int level;
        bool sand, stones, upper;
    } cases[] = {{1, false, false, false},
                 {3, false, false, true},
                 {4, true, false, false},
                 {7, false, false, true},
                 {8, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        start(c.level);
        EXPECT_EQ(bed().dumperSand.get()->activeSelf(), c.sand);
        EXPECT_EQ(bed().DumperStones.get()->activeSelf(), c.stones);
        EXPECT_EQ(truck().transform().find("dumperBack/UperCollider")->gameObject().activeSelf(),
                  c.upper);
        if (c.sand) {
            EXPECT_EQ(bed().dumperSand.get()->transform().localScale(), (sw::Vector3{1, 1, 1}));
        }
        // Each case loads a whole new scene, so the old one goes first. TearDown calls this again
        // after the last case.
        engine.scenes().shutdown();
    }
}

TEST_F(TruckLevels, LevelSevensStonesRestOnTheGroundAndEachCountsAsItDropsIntoTheBed) {
    start(7);
    runSeconds(2.0f);  // the truck waits frozen at its pose, the stones settle
    // Children count from zero, so index 6 is level 7.
    sw::Transform* level = scene().findObjectOfType<LevelManager>()->transform().getChild(6);
    std::vector<sw::GameObject*> stones;
    for (sw::Transform* c : level->children())
        if (c->gameObject().compareTag("stone"))
            stones.push_back(&c->gameObject());
    ASSERT_EQ(stones.size(), 5u);
    for (sw::GameObject* s : stones) {
        sw::Vector3 p = s->transform().position();
        // Measured from the ground under the stone itself, so slopes do not matter: 0.125 to 0.325
        // passes.
        EXPECT_NEAR(p.y - siteHeight(p.x, p.z), 0.225f, 0.1f)
            << s->name() << " rests on the ground";
        EXPECT_NE(s->getComponent<sw::RigidBody>(), nullptr);
    }
    // The excavator's bucket lets them go above the bed, one after the other, at different
    // spots; the last ones land on the first.
    sw::Transform& bedT = bed().dumperBack.get()->transform();
    for (size_t i = 0; i < stones.size(); ++i) {
        SCOPED_TRACE(i);
        // In the bed's own axes: x cycles through -0.5, 0 and 0.5 while z runs from -1.2 to -4.4.
        // The remainder becomes a float before 1 is taken off, because an unsigned 0 - 1 would
        // wrap.
        sw::Vector3 above =
            bedT.transformPoint({0.5f * (float(i % 3) - 1.0f), 2.0f, -1.2f - 0.8f * float(i)});
        stones[i]->transform().setPosition(above);
        runSeconds(1.5f);
        EXPECT_EQ(stones[i]->tag(), "Untagged");
        // Exactly one more per drop, so a stone missed or counted twice fails here.
        EXPECT_EQ(LevelManager::dumperTasks, int(i) + 1);
        // Zero for the first four stones, one after the fifth.
        EXPECT_EQ(ends->completes, i + 1 == stones.size() ? 1 : 0);
    }
    // In the bed, held by its walls.
    for (sw::GameObject* s : stones) {
        // Local coordinates keep the limits valid however the truck stands.
        sw::Vector3 p = bedT.inverseTransformPoint(s->transform().position());
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(std::fabs(p.x), 1.3f);
    }
}
