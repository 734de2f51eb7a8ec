#pragma once
// Builds level selection (build index 2): ten level buttons with their locks, the unlock
// pop-up, the locked-level note, money and free coins, back, and the loading panel. QA paths:
// "Canvas/LevelSelectionScript/Levels/Level1", "Canvas/LevelSelectionScript/Locks/Lock2",
// "Canvas/LevelSelectionScript/UnlockPop/Box/Watch".

#include "engine/core/Scene.h"

namespace game {

class LevelSelectionScene {
public:
    static constexpr int kBuildIndex = 2;
    static void build(sw::Scene& scene);
};

}  // namespace game
