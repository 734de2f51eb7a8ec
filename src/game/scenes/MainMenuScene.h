#pragma once
// Builds the main menu (build index 0): the site picture behind, the title, the money read-out
// and free-coins buttons, play, sign-in and shop, the settings / privacy / more-games / exit
// row, the overlays (sign-in, shop with its buy and reward dialogs, settings, exit) and the
// splash. QA paths start at "Canvas" (e.g. "Canvas/MainMenu/Play", "Canvas/SignManager/Window/
// Sign", "Canvas/ShopManager/Window/Item1/Button").

#include "engine/core/Scene.h"

namespace game {

class MainMenuScene {
public:
    static constexpr int kBuildIndex = 0;
    static void build(sw::Scene& scene);
};

}  // namespace game
