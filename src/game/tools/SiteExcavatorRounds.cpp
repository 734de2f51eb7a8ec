#include "game/tools/SiteExcavatorRounds.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/tools/ExcavatorScript.h"

namespace game {

void SiteExcavatorRounds::start() {
    script_ = gameObject().getComponent<ExcavatorScript>();
}

void SiteExcavatorRounds::update() {
    if (!script_)
        return;
    clock_ += sw::Time::deltaTime();
    // A quarter turn on one tread takes 90 / rotSpeed seconds.
    const float turn = 90.0f / std::max(1.0f, script_->rotSpeed);
    const float leg = aheadSeconds + pauseSeconds + turn + pauseSeconds;
    float t = std::fmod(clock_, leg);
    script_->DriveForward(t < aheadSeconds);
    float turning = t - aheadSeconds - pauseSeconds;
    script_->LeftTurn(turning >= 0.0f && turning < turn);
}

}  // namespace game
