/*
 * Drives the game one frame at a time and owns the timed calls and routines that components hand
 * over. frame() advances the clock, then takes the persistent scene and, if there is one, the
 * active scene through each phase, with timed calls and routines between Update and LateUpdate.
 * Code run by a phase may schedule, cancel, start or stop things at once, so the passes work on
 * copies, ids or stop marks instead of trusting positions in the lists. Stopped routines are only
 * marked; a later sweep destroys them.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sw {
namespace {
Engine* current = nullptr;
// At most this many fixed steps per frame; a slower machine runs the game slower rather than
// spiralling into ever more steps.
constexpr int kMaxFixedStepsPerFrame = 17;
}  // namespace

Engine::Engine() {
    assert(!current && "one Engine per program run");
    current = this;
    Time::reset();
}

Engine::~Engine() {
    // Scenes go first, while current is still set and the lists still exist, so component code run
    // by the shutdown can still reach this engine. The routine handles are destroyed by hand
    // because startRoutine released them from their Routine objects.
    scenes_.shutdown();
    for (auto& r : routines_)
        if (r.handle)
            r.handle.destroy();
    routines_.clear();
    calls_.clear();
    current = nullptr;
}

Engine& Engine::instance() {
    assert(current && "no Engine exists");
    return *current;
}

bool Engine::exists() {
    return current != nullptr;
}

void Engine::addHooks(EngineHooks* hooks) {
    hooks_.push_back(hooks);
}

void Engine::removeHooks(EngineHooks* hooks) {
    std::erase(hooks_, hooks);
}

void Engine::frame(float realDt) {
    Time::beginFrame(realDt);
    // A copy, so hooks may be added or removed during the frame. A change takes effect next frame:
    // a hook removed now is still called until this frame ends and must live that long.
    std::vector<EngineHooks*> hooks = hooks_;
    for (EngineHooks* h : hooks)
        h->beginFrame();

    Scene& persistent = scenes_.persistentScene();
    auto eachScene = [&](auto&& f) {
        f(persistent);
        if (Scene* s = scene())
            f(*s);
    };

    eachScene([](Scene& s) { s.runStarts(); });
    runFixedSteps();
    // Run a second time so that components created during the fixed steps are started before their
    // first Update.
    eachScene([](Scene& s) { s.runStarts(); });
    eachScene([](Scene& s) { s.runUpdate(); });
    runTimedCalls();
    runRoutines();
    eachScene([](Scene& s) { s.runLateUpdate(); });
    eachScene([](Scene& s) { s.runSystemsAfterLateUpdate(); });
    eachScene([](Scene& s) { s.runGUI(); });
    for (EngineHooks* h : hooks)
        h->render();
    eachScene([](Scene& s) { s.flushDestroys(); });
    // Comes after the destroys, so routines whose owner reference has become null there are freed
    // in the same frame.
    sweepRoutines();
    scenes_.applyPendingLoad();
    for (EngineHooks* h : hooks)
        h->endFrame();
}

void Engine::runFrames(int count, float frameDt) {
    // Quit is checked only between frames; a request made during a frame lets that frame finish.
    for (int i = 0; i < count && !quitRequested_; ++i)
        frame(frameDt);
}

void Engine::runFixedSteps() {
    const double step = Time::fixedDeltaTime();
    // Unused time carries over: with a step of 0.02, an accumulated 0.05 runs two steps and leaves
    // 0.01 for the next frame.
    fixedAccumulator_ += Time::deltaTime();
    int steps = 0;
    // A small tolerance keeps 60 Hz frames from drifting into an extra or a missing step.
    while (fixedAccumulator_ + 1e-7 >= step && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        Time::beginFixedStep();
        Scene& persistent = scenes_.persistentScene();
        persistent.runFixedUpdate();
        if (Scene* s = scene())
            s->runFixedUpdate();
        persistent.runSystemsFixedStep(static_cast<float>(step));
        if (Scene* s = scene())
            s->runSystemsFixedStep(static_cast<float>(step));
        Time::endFixedStep();
    }
    // After hitting the cap, at most one step is still owed and the rest is dropped. With a step
    // of 0.02 and 0.5 accumulated, 17 steps use 0.34; the remaining 0.16 is cut to 0.02.
    if (steps == kMaxFixedStepsPerFrame)
        fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

void Engine::scheduleCall(Component& owner, const std::string& op, float delay, float repeat) {
    // A negative delay counts as 0. The running number gives each call a unique id, which
    // runTimedCalls uses to find it again.
    calls_.push_back(
        {Ref<Component>(owner), op, Time::time() + std::max(0.0f, delay), repeat, callOrder_++});
}

void Engine::cancelCalls(const Component& owner, const std::string* op) {
    std::erase_if(
        calls_, [&](const TimedCall& c) { return c.owner.sameAs(&owner) && (!op || c.op == *op); });
}

bool Engine::hasCall(const Component& owner, const std::string* op) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const TimedCall& c) {
        return c.owner.sameAs(&owner) && c.owner.get() && (!op || c.op == *op);
    });
}

void Engine::runTimedCalls() {
    std::erase_if(calls_, [](const TimedCall& c) { return !c.owner.live(); });
    const double now = Time::time();
    // Each call runs at most once per frame, in due order; calls may schedule or cancel others.
    std::vector<std::pair<double, uint64_t>> due;
    // Collects ids, not iterators, because an operation may add or erase entries in calls_.
    // Sorting the pairs orders by due time, then by scheduling order. A call scheduled by one of
    // these operations waits for the next frame, even with no delay.
    for (const TimedCall& c : calls_)
        if (c.due <= now)
            due.emplace_back(c.due, c.order);
    std::sort(due.begin(), due.end());
    for (auto& [when, id] : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(),
                               [id = id](const TimedCall& c) { return c.order == id; });
        if (it == calls_.end())
            continue;  // cancelled meanwhile
        // Asked again here because an earlier call in this pass may have destroyed the owner.
        Component* owner = it->owner.live();
        std::string op = it->op;
        // The entry is updated or erased before the operation runs, since the operation may change
        // calls_ and invalidate the iterator. Adding to the old due time, not to now, keeps the
        // rhythm: due at 1.0 with repeat 0.5 and run at 1.2, it is next due at 1.5.
        if (it->repeat > 0.0f)
            it->due += it->repeat;
        else
            calls_.erase(it);
        if (owner && !owner->callOperation(op))
            Log::error("timed call: operation '", op, "' is not defined");
    }
}

void Engine::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h)
        return;
    // Listed before it first runs, so a stopRoutines call from inside the routine finds it.
    routines_.push_back({Ref<Component>(owner), h, false});
    // A routine runs at once up to its first wait.
    Routine::Handle outer = running_;
    // The previous value is saved and restored because a running routine may start another.
    running_ = h;
    h.resume();
    running_ = outer;
    if (h.done()) {
        for (auto& r : routines_)
            if (r.handle == h)
                r.stopped = true;
    }
}

void Engine::stopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.owner.sameAs(&owner))
            r.stopped = true;
}

void Engine::setWait(Routine::Handle h, RoutineWait wait) {
    h.promise().wait = wait;
}

void Engine::runRoutines() {
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (routines_[i].stopped)
            continue;
        if (!routines_[i].owner.live()) {
            routines_[i].stopped = true;
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        const RoutineWait& w = h.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None:
                ready = true;
                break;
            case RoutineWait::Kind::Seconds:
                ready = Time::time() >= w.until;
                break;
            case RoutineWait::Kind::RealSeconds:
                ready = Time::unscaledTime() >= w.until;
                break;
            case RoutineWait::Kind::Frame:
                // Strictly greater, so a wait noted in frame 10 ends in frame 11 at the earliest.
                ready = Time::frameCount() > w.frame;
                break;
        }
        if (!ready)
            continue;
        // Cleared before the resume, not after it, because the resumed code may set its next wait.
        h.promise().wait = {};
        Routine::Handle outer = running_;
        running_ = h;
        h.resume();
        running_ = outer;
        // The vector may have grown during resume: look the entry up again by handle.
        if (h.done())
            for (auto& r : routines_)
                if (r.handle == h)
                    r.stopped = true;
    }
    sweepRoutines();
}

void Engine::sweepRoutines() {
    // Entries go when they are stopped or their owner is gone. Destroying a suspended handle also
    // runs the destructors of the routine's live local variables.
    std::erase_if(routines_, [this](RoutineEntry& r) {
        if (!r.stopped && r.owner.get())
            return false;
        if (r.handle == running_)
            return false;  // freed once it has suspended
        r.handle.destroy();
        return true;
    });
}

}  // namespace sw
