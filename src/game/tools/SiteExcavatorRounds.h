#pragma once
// Drives a site excavator's tread buttons on a loop, so the machine works its rounds: ahead,
// a quarter turn left on one tread, ahead again, and so on round a square. It only presses
// the ExcavatorScript's button operations, as a driver would; each turn is held until the
// machine faces the next side of the square, so the rounds close on themselves and the
// machine does not wander off over the minutes.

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
    enum class Step { Ahead, PauseBeforeTurn, Turn, PauseAfterTurn };
    float heading() const;  // degrees clockwise from the start's heading, [0, 360)

    ExcavatorScript* script_ = nullptr;
    Step step_ = Step::Ahead;
    float clock_ = 0.0f;     // seconds in the current step
    float startYaw_ = 0.0f;  // world heading at start
    int side_ = 0;           // sides of the square done (each turn adds one)
};

}  // namespace game
