#pragma once
// Aims a LookAtBehaviour (the site's camera on its pole) at whichever machine is being driven:
// the vehicle of each MiniMapTargetEvent.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class LookAtBehaviour;

class SiteCameraAim : public sw::Component {
public:
    LookAtBehaviour* look = nullptr;

    void onEnable() override;
    void onDisable() override;
    void aim(sw::GameObject* vehicle);
};

}  // namespace game
