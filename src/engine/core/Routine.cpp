/*
 * Each awaiter hands the Engine a wait record for the suspended handle: a deadline on the scaled
 * or unscaled clock, or the current frame number to get past.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace sw {

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    Engine::setWait(h, {RoutineWait::Kind::Seconds, Time::time() + seconds, 0});
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    Engine::setWait(h, {RoutineWait::Kind::RealSeconds, Time::unscaledTime() + seconds, 0});
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Engine::setWait(h, {RoutineWait::Kind::Frame, 0.0, Time::frameCount()});
}

}  // namespace sw
