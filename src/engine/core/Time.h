#pragma once
// Game time, read anywhere on the main thread. The Engine advances it once per frame.

namespace sw {

class Time {
public:
    // Scaled game time since the run began (seconds); stands still at time scale 0.
    static double time();
    // Scaled seconds of this frame; inside FixedUpdate the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static double unscaledTime();
    static float timeScale();
    static void setTimeScale(float scale);  // clamped to >= 0
    static float fixedDeltaTime();          // 0.02 s
    static double fixedTime();
    static long long frameCount();
    static bool inFixedStep();

private:
    friend class Engine;
    static void reset();
    static void beginFrame(float realDt);
    static void beginFixedStep();
    static void endFixedStep();
};

}  // namespace sw
