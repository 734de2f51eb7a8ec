#pragma once
// The engine instance: scenes, time, timed calls and routines, and the frame loop.
//
// One frame: hooks' beginFrame (input, host messages) -> fixed steps of 0.02 s of scaled time
// (FixedUpdate, then the scene systems: physics and its call-backs) -> Start of new components
// -> Update -> due timed calls and routines -> LateUpdate -> scene systems' afterLateUpdate ->
// OnGUI -> hooks' render -> deferred destroys -> a pending scene load -> hooks' endFrame.
// Time scale 0: no fixed steps; timed calls and routine waits stand still.

#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

namespace sw {

// Platform layers (input, host bridge, renderer, audio) plug into the frame with these.
class EngineHooks {
public:
    virtual ~EngineHooks() = default;
    virtual void beginFrame() {}
    virtual void render() {}
    virtual void endFrame() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this program run (asserts that one exists).
    static Engine& instance();
    static bool exists();

    SceneManager& scenes() { return scenes_; }

    void addHooks(EngineHooks* hooks);
    void removeHooks(EngineHooks* hooks);

    // Runs one frame of realDt seconds of wall-clock time.
    void frame(float realDt);
    // Runs frames of a fixed frame time (deterministic; headless runs and tests).
    void runFrames(int count, float frameDt = 1.0f / 60.0f);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Timed calls (Component::invoke and friends use these).
    void scheduleCall(Component& owner, const std::string& op, float delay, float repeat);
    void cancelCalls(const Component& owner, const std::string* op);
    bool hasCall(const Component& owner, const std::string* op) const;
    // Routines.
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);
    int routineCount() const { return static_cast<int>(routines_.size()); }

    // Used by the awaitables of Routine.h.
    static void setWait(Routine::Handle h, RoutineWait wait);

private:
    void runFixedSteps();
    void runTimedCalls();
    void runRoutines();
    void sweepRoutines();
    Scene* scene() { return scenes_.activeScene(); }

    struct TimedCall {
        Ref<Component> owner;
        std::string op;
        double due;      // game time
        float repeat;    // <= 0: once
        uint64_t order;  // ties run in scheduling order; also the call's id
    };
    struct RoutineEntry {
        Ref<Component> owner;
        Routine::Handle handle;
        bool stopped = false;  // freed by the next sweep, never while it runs
    };

    SceneManager scenes_;
    std::vector<EngineHooks*> hooks_;
    std::vector<TimedCall> calls_;
    std::vector<RoutineEntry> routines_;
    uint64_t callOrder_ = 0;
    double fixedAccumulator_ = 0.0;
    Routine::Handle running_{};
    bool quitRequested_ = false;
};

}  // namespace sw
