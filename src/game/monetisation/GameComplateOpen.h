#pragma once
// Sits on the level-complete dialog: raises AdEvent's GameEndEvent each time the dialog is enabled,
// in advert modes 1 and 3 only (mode 2 places its end-of-level advert on the end button).

#include "engine/core/Component.h"

namespace game {

class GameComplateOpen : public sw::Component {
public:
    void onEnable() override;
};

}  // namespace game
