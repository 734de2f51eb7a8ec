// On the real gameplay scene the HUD hears a level completion before the level end advances
// the saved level number, so the dialog pays and labels the level just finished.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/monetisation/AdsManager.h"
#include "game/scenes/GameplayScene.h"

using namespace game;

// Completes three levels in a row on one engine and store, loading the gameplay scene afresh for
// each. A single completion event must pay for the saved level first and advance the number
// afterwards: with 3 saved the pay is (3 + 4) * 20 = 140, while advancing first would give 160.
// Money adds up over the cases, so their order matters to the running total.
TEST(GameplayHud, TheCompleteDialogPaysTheLevelJustFinishedBeforeTheLevelEndAdvancesIt) {
    sw::ScopedStore store{std::make_unique<sw::MemoryStore>()};
    sw::Engine engine;
    AdsManager::ggType = 1;
    struct Case {
        int level;
        const char* label;
        bool next;
    } cases[] = {{3, "140钞票", true}, {10, "280钞票", false}, {9, "260钞票", true}};
    int money = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SaveKeys::levelno.write(c.level);
        engine.scenes().registerScene(GameplayScene::kBuildIndex, "Gameplay", GameplayScene::build);
        engine.scenes().loadSceneNow(GameplayScene::kBuildIndex);
        engine.frame(0.0f);
        sw::Scene& scene = *engine.scenes().activeScene();
        // Closes the objective dialog so that the completion arrives in a running level.
        EventManager::ObjectiveDialogeEvent.raise(false, "");
        EventManager::GameCompleteEvent.raise();
        money += (c.level + 4) * 20;
        EXPECT_EQ(scene.find("Canvas/GameCompleteDialoge/Money")->getComponent<sw::Text>()->text,
                  c.label);
        EXPECT_EQ(sw::Store::readInt("coin1"), money);
        EXPECT_EQ(scene.find("Canvas/GameCompleteDialoge/Next") != nullptr, c.next);
        EXPECT_EQ(SaveKeys::levelno.read(), c.level + 1);
        EXPECT_EQ(sw::Time::timeScale(), 0.0f);
    }
    // Entries count from level 1: the third, ninth and tenth turned false, matching levels 3, 9
    // and 10.
    EXPECT_EQ(sw::Store::readText("isFristComplete"),
              "true,true,false,true,true,true,true,true,false,false");
    engine.scenes().shutdown();
    AdsManager::ggType = 0;
    sw::Time::setTimeScale(1.0f);
}
