#pragma once
// Sits on the main menu: raises AdEvent's MainMenuOpenEvent each time it is disabled.

#include "engine/core/Component.h"

namespace game {

class MainMenuDisEnable : public sw::Component {
public:
    void onDisable() override;
};

}  // namespace game
