#pragma once
// Routines: C++20 coroutines that run across frames on a component.
//
//   sw::Routine Blink() {
//       co_await sw::WaitForSeconds{0.5f};   // game seconds (stand still at time scale 0)
//       co_await sw::NextFrame{};            // resume on the next frame
//   }
//   startRoutine(Blink());
//
// A routine runs at once up to its first wait. It is stopped (its frame freed) when its
// component is destroyed, when its object is deactivated, or by stopAllRoutines().

#include <coroutine>
#include <exception>

namespace sw {

struct RoutineWait {
    enum class Kind { None, Seconds, RealSeconds, Frame } kind = Kind::None;
    double until = 0.0;   // game time (or unscaled time) at which to resume
    long long frame = 0;  // frame after which to resume
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_{};
};

// Waits this many seconds of scaled game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits this many seconds of unscaled time (goes on while the game is paused).
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace sw
