#pragma once
// The one gameplay scene of all levels (build index 3).

#include "engine/core/Scene.h"

namespace game {

class GameplayScene {
public:
    static constexpr int kBuildIndex = 3;
    static void build(sw::Scene& scene);
};

}  // namespace game
