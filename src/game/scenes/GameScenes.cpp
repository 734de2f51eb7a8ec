/*
 * Gives the scene manager a build index, a name and a builder function for each of the game's
 * scenes. The indices come from the scene classes' own constants, so a renumbered scene needs no
 * change here.
 */
#include "game/scenes/GameScenes.h"

#include "game/scenes/GameplayScene.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/ModeSelectionScene.h"

namespace game {

void GameScenes::registerAll(sw::SceneManager& scenes) {
    scenes.registerScene(MainMenuScene::kBuildIndex, "MainMenu", MainMenuScene::build);
    scenes.registerScene(ModeSelectionScene::kBuildIndex, "ModeSelection",
                         ModeSelectionScene::build);
    scenes.registerScene(LevelSelectionScene::kBuildIndex, "LevelSelection",
                         LevelSelectionScene::build);
    scenes.registerScene(GameplayScene::kBuildIndex, "Gameplay", GameplayScene::build);
}

}  // namespace game
