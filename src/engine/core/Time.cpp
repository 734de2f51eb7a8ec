/*
 * Keeps the game clock in one function-local record that the static accessors read. beginFrame
 * advances real and scaled time; fixed steps then run between beginFixedStep and endFixedStep,
 * which put the fixed step in deltaTime and take it out again. The pair must be matched and not
 * nested, because there is room for a single saved delta.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace sw {
namespace {

struct TimeState {
    double time = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;
    long long frameCount = 0;
    bool inFixedStep = false;
    float frameDeltaTime = 0.0f;  // kept while a fixed step overrides deltaTime
};

TimeState& state() {
    static TimeState s;
    return s;
}

// Frames longer than this are simulated as this long (the game slows down instead of the
// physics taking huge steps after a stall).
constexpr float kMaxDeltaTime = 1.0f / 3.0f;

}  // namespace

double Time::time() {
    return state().time;
}
float Time::deltaTime() {
    return state().deltaTime;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
double Time::unscaledTime() {
    return state().unscaledTime;
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::setTimeScale(float scale) {
    state().timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return state().fixedDeltaTime;
}
double Time::fixedTime() {
    return state().fixedTime;
}
long long Time::frameCount() {
    return state().frameCount;
}
bool Time::inFixedStep() {
    return state().inFixedStep;
}

void Time::reset() {
    state() = TimeState{};
}

void Time::beginFrame(float realDt) {
    TimeState& s = state();
    // A clock that steps backwards counts as zero, so neither time can run back.
    realDt = std::max(0.0f, realDt);
    s.unscaledDeltaTime = realDt;
    s.unscaledTime += realDt;
    // The cap comes before the scale: a 1 s stall at scale 0.5 gives 1/3 * 0.5, about 0.167 s,
    // while unscaledDeltaTime still reads 1.
    s.deltaTime = std::min(realDt, kMaxDeltaTime) * s.timeScale;
    s.time += s.deltaTime;
    ++s.frameCount;
}

void Time::beginFixedStep() {
    TimeState& s = state();
    s.inFixedStep = true;
    s.frameDeltaTime = s.deltaTime;
    s.deltaTime = s.fixedDeltaTime;
    s.fixedTime += s.fixedDeltaTime;
}

void Time::endFixedStep() {
    TimeState& s = state();
    s.inFixedStep = false;
    s.deltaTime = s.frameDeltaTime;
}

}  // namespace sw
