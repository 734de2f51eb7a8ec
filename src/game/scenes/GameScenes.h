#pragma once
// Registers the game's four scenes by build index: 0 main menu, 1 mode selection, 2 level
// selection, 3 gameplay.

#include "engine/core/SceneManager.h"

namespace game {

class GameScenes {
public:
    static void registerAll(sw::SceneManager& scenes);
};

}  // namespace game
