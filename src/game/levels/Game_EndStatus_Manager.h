#pragma once
// Makes the end of a level final: the first end event stops the clock; a completion advances
// the saved progress and counts towards the rate-us prompt.

#include "engine/core/GameObject.h"

namespace game {

class Game_EndStatus_Manager : public sw::Component {
public:
    bool isdone = false;  // set by the first end event of the scene

    void onEnable() override;
    void onDisable() override;
    void start() override;

    void LevelComplete();
    void LevelFail();
    void TimesUp();
    void RateUsDialogeCheck();
};

}  // namespace game
