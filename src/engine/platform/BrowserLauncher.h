#pragma once
// Opens a web address in the system browser: a helper program (xdg-open on Linux desktops) is
// started with an argument vector, never through a shell, so nothing in the address can become
// a command. Only http and https addresses without blanks or control characters are passed on;
// the helper is reaped without blocking, and a failure to start it or a non-zero exit is
// reported to whoever polls.

#include <sys/types.h>
#include <string>
#include <string_view>

namespace sw {

class BrowserLauncher {
public:
    enum class Status { Idle, Running, Succeeded, Failed };

    explicit BrowserLauncher(std::string helper = "xdg-open") : helper_(std::move(helper)) {}
    ~BrowserLauncher();
    BrowserLauncher(const BrowserLauncher&) = delete;
    BrowserLauncher& operator=(const BrowserLauncher&) = delete;

    // Whether the address may be handed to the helper: http:// or https://, a host part, and
    // only printable characters other than blanks, quotes and backslashes.
    static bool isSafeUrl(std::string_view url);

    // Starts the helper for `url`; false (and Failed) when the address is refused or the helper
    // cannot be started. A launch while one runs is refused too.
    bool open(const std::string& url);
    // Reaps the helper if it has ended (never blocks) and returns the state; Succeeded and
    // Failed are reported once, then the launcher is Idle again.
    Status poll();
    // Reaps the helper if it has ended (never blocks); true while it still runs.
    bool running();
    const std::string& helper() const { return helper_; }
    const std::string& error() const { return error_; }

private:
    std::string helper_;
    pid_t child_ = -1;
    Status finished_ = Status::Idle;
    std::string error_;
};

}  // namespace sw
