#pragma once
// Short notices over the game (the phone's toasts). show() queues a text; the host that draws
// them takes the queue one at a time (next()). Every text shown is also kept, in order, for the
// QA dump until it is taken (takeShown()). Main thread only.

#include <optional>
#include <string>
#include <vector>

namespace sw {

class Toasts {
public:
    // How long one toast stays on screen (seconds of real time) and how many may wait.
    static constexpr float kShortSeconds = 2.0f;
    static constexpr size_t kQueueLimit = 8;

    static void show(std::string text);
    // The next queued text, removed from the queue; nullopt when none waits.
    static std::optional<std::string> next();
    static size_t queued();
    // Texts shown since the last take (at most kLogLimit, the latest kept).
    static std::vector<std::string> takeShown();
    static constexpr size_t kLogLimit = 256;
    // Forgets the queue and the log (tests).
    static void clear();
};

}  // namespace sw
