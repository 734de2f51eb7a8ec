#pragma once
// Sits on the pause dialog: raises AdEvent's PauesEvent each time the dialog is enabled.

#include "engine/core/Component.h"

namespace game {

class PauseOpen : public sw::Component {
public:
    void onEnable() override;
};

}  // namespace game
