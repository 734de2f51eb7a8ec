#pragma once
// Drives a site excavator's tread buttons on a loop, so the machine works its rounds: ahead,
// a quarter turn left on one tread, ahead again, and so on round a square. It only presses
// the ExcavatorScript's button operations, as a driver would.

#include "engine/core/Component.h"

namespace game {

class ExcavatorScript;

class SiteExcavatorRounds : public sw::Component {
public:
    float aheadSeconds = 8.0f;  // straight legs
    float pauseSeconds = 1.5f;  // standing between moves

    void start() override;
    void update() override;

private:
    ExcavatorScript* script_ = nullptr;
    float clock_ = 0.0f;
};

}  // namespace game
