#pragma once
// Builds mode selection (build index 1): the career and free-mode cards, the free-mode lock
// with its unlock pop-up, the start button, money and free coins, back, and the loading panel.
// QA paths: "Canvas/ModeSelection/Career", ".../Free", ".../Play", ".../Free/Lock",
// "Canvas/ModeSelection/UnlockPop/Box/Watch".

#include "engine/core/Scene.h"

namespace game {

class ModeSelectionScene {
public:
    static constexpr int kBuildIndex = 1;
    static void build(sw::Scene& scene);
};

}  // namespace game
