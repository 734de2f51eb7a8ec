#pragma once
// Listens to MiniMapTargetEvent with the minimap and leaves the target to MiniMapManager: the
// full-screen map shows the whole site and follows nobody.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class MapManager : public sw::Component {
public:
    void onEnable() override;
    void onDisable() override;
    void SetTarget(sw::GameObject* target);
};

}  // namespace game
