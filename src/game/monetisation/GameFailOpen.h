#pragma once
// Sits on the level-failed dialog: raises AdEvent's GameEndEvent each time the dialog is enabled,
// in advert modes 1 and 3 only (mode 2 places its end-of-level advert on the end button).

#include "engine/core/Component.h"

namespace game {

class GameFailOpen : public sw::Component {
public:
    void onEnable() override;
};

}  // namespace game
