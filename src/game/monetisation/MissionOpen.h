#pragma once
// Sits on the mission dialog: raises AdEvent's MissionEvent each time the dialog is enabled.

#include "engine/core/Component.h"

namespace game {

class MissionOpen : public sw::Component {
public:
    void onEnable() override;
};

}  // namespace game
