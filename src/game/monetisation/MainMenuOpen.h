#pragma once
// Sits on the main menu: raises AdEvent's MainMenuOpenEvent each time it is enabled.

#include "engine/core/Component.h"

namespace game {

class MainMenuOpen : public sw::Component {
public:
    void onEnable() override;
};

}  // namespace game
