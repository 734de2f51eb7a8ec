/*
 * Keeps every notice in two independent lists held by one function-local static: show() appends to
 * both, next() drains the waiting queue and takeShown() drains the log. A text dropped from a full
 * queue, or already taken by next(), therefore still turns up in the log.
 */
#include "engine/platform/Toasts.h"

#include <deque>

#include "engine/core/Log.h"

namespace sw {
namespace {

struct ToastState {
    std::deque<std::string> queue;
    std::deque<std::string> shown;
};

ToastState& state() {
    static ToastState s;
    return s;
}

}  // namespace

void Toasts::show(std::string text) {
    ToastState& s = state();
    Log::info("toast: ", text);
    s.shown.push_back(text);
    if (s.shown.size() > kLogLimit)
        s.shown.pop_front();
    // A burst of notices must not keep the screen busy for minutes: the oldest waiting one
    // gives way.
    s.queue.push_back(std::move(text));
    // With eight texts waiting, a ninth pushes out the first, which is then never returned by
    // next().
    if (s.queue.size() > kQueueLimit)
        s.queue.pop_front();
}

std::optional<std::string> Toasts::next() {
    ToastState& s = state();
    if (s.queue.empty())
        return std::nullopt;
    std::string t = std::move(s.queue.front());
    s.queue.pop_front();
    return t;
}

size_t Toasts::queued() {
    return state().queue.size();
}

std::vector<std::string> Toasts::takeShown() {
    ToastState& s = state();
    std::vector<std::string> out(s.shown.begin(), s.shown.end());
    s.shown.clear();
    return out;
}

void Toasts::clear() {
    state().queue.clear();
    state().shown.clear();
}

}  // namespace sw
