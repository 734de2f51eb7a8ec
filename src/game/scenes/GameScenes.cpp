#include "game/scenes/GameScenes.h"

#include "game/scenes/GameplayScene.h"
#include "game/scenes/MenuScenes.h"

namespace game {

void GameScenes::registerAll(sw::SceneManager& scenes) {
    scenes.registerScene(0, "MainMenu", MenuScenes::buildMainMenu);
    scenes.registerScene(1, "ModeSelection", MenuScenes::buildModeSelection);
    scenes.registerScene(2, "LevelSelection", MenuScenes::buildLevelSelection);
    scenes.registerScene(GameplayScene::kBuildIndex, "Gameplay", GameplayScene::build);
}

}  // namespace game
