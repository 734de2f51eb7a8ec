#pragma once
// The menu scenes: main menu (0), mode selection (1) and level selection (2). They hand the
// chosen level to the gameplay scene only through the saved "levelno".

#include "engine/core/Scene.h"

namespace game {

class MenuScenes {
public:
    static void buildMainMenu(sw::Scene& scene);
    static void buildModeSelection(sw::Scene& scene);
    static void buildLevelSelection(sw::Scene& scene);
};

}  // namespace game
