/*
 * Runs a four-step cycle in which the straight leg and both pauses end by time, but the turn ends
 * by measured heading.
 */
#include "game/tools/SiteExcavatorRounds.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/tools/ExcavatorScript.h"

namespace game {

void SiteExcavatorRounds::start() {
    script_ = gameObject().getComponent<ExcavatorScript>();
    startYaw_ = transform().eulerAngles().y;
}

float SiteExcavatorRounds::heading() const {
    // fmod keeps the sign of its dividend, so 720 is added first: yaw 10 from a start of 350 gives
    // 380, hence 20.
    float h = std::fmod(transform().eulerAngles().y - startYaw_ + 720.0f, 360.0f);
    return h;
}

void SiteExcavatorRounds::update() {
    if (!script_)
        return;
    clock_ += sw::Time::deltaTime();
    auto next = [this](Step s) {
        step_ = s;
        clock_ = 0.0f;
    };
    switch (step_) {
        case Step::Ahead:
            script_->DriveForward(true);
            if (clock_ >= aheadSeconds) {
                script_->DriveForward(false);
                next(Step::PauseBeforeTurn);
            }
            break;
        case Step::PauseBeforeTurn:
            if (clock_ >= pauseSeconds) {
                next(Step::Turn);
                script_->LeftTurn(true);
            }
            break;
        case Step::Turn: {
            // Turning left lowers the heading; stop on the next side's heading (a quarter turn
            // takes 90 / rotSpeed seconds; the clock only guards against a stuck machine).
            float target = std::fmod(360.0f - 90.0f * float((side_ + 1) % 4), 360.0f);
            // On the first turn the target is 270: heading 300 leaves 30, while an overshoot to
            // 269 wraps to 359, which the test for more than 270 catches.
            float left = std::fmod(heading() - target + 360.0f, 360.0f);  // degrees to go
            float step = script_->rotSpeed * std::max(sw::Time::deltaTime(), 1e-3f);
            // Half a frame's turn of tolerance stops it near the target instead of a frame late.
            // At rotSpeed 30 the time limit is 6 s against 3 s for a quarter turn.
            if (left <= step * 0.5f || left > 270.0f || clock_ > 180.0f / script_->rotSpeed) {
                script_->LeftTurn(false);
                side_ = (side_ + 1) % 4;
                next(Step::PauseAfterTurn);
            }
            break;
        }
        case Step::PauseAfterTurn:
            if (clock_ >= pauseSeconds)
                next(Step::Ahead);
            break;
    }
}

}  // namespace game
