/*
 * Starts a helper process for a web address and keeps track of that one child by its process id.
 * open() checks the address, spawns the helper and stores the id; running() collects the exit and
 * files the outcome in finished_; poll() hands that outcome out. open() and poll() both go through
 * running(), so an ended child is noticed only when one of them is called.
 */
#include "engine/platform/BrowserLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace sw {

BrowserLauncher::~BrowserLauncher() {
    // A helper still running is left to finish on its own; reap it if it already has.
    if (child_ > 0)
        waitpid(child_, nullptr, WNOHANG);
}

bool BrowserLauncher::isSafeUrl(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || url.size() > 2048)
        return false;
    // Bytes from 0x7f up are refused as well, so non-ASCII text must arrive percent-encoded.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`')
            return false;
    return true;
}

bool BrowserLauncher::open(const std::string& url) {
    if (running()) {
        error_ = "the browser is still starting";
        return false;
    }
    if (!isSafeUrl(url)) {
        error_ = "refused address '" + url.substr(0, 80) + "'";
        Log::warning("browser: ", error_);
        return false;
    }
    std::vector<char*> argv{const_cast<char*>(helper_.c_str()), const_cast<char*>(url.c_str()),
                            nullptr};
    pid_t pid = -1;
    // posix_spawnp returns the error number instead of setting errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, helper_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error_ = helper_ + ": " + std::strerror(rc);
        Log::warning("browser: could not start ", error_);
        return false;
    }
    child_ = pid;
    error_.clear();
    Log::info("browser: ", helper_, " ", url);
    return true;
}

bool BrowserLauncher::running() {
    if (child_ <= 0)
        return false;
    int status = 0;
    const pid_t r = waitpid(child_, &status, WNOHANG);
    // An interrupted wait says nothing about the child, so it counts as running until the next
    // call.
    if (r == 0 || (r < 0 && errno == EINTR))
        return true;
    // Once reaped, the id may be reused by the system and must not be waited on again.
    child_ = -1;
    // ECHILD: something else reaped the helper (SIGCHLD ignored); its outcome is unknown, and a
    // started helper is taken as having done its work.
    if ((r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) || (r < 0 && errno == ECHILD)) {
        finished_ = Status::Succeeded;
    } else {
        finished_ = Status::Failed;
        // A helper killed by a signal has no exit code and is reported as -1.
        error_ = r < 0 ? std::string(std::strerror(errno))
                       : helper_ + " ended with status " +
                             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        Log::warning("browser: ", error_);
    }
    return false;
}

BrowserLauncher::Status BrowserLauncher::poll() {
    if (running())
        return Status::Running;
    const Status s = finished_;
    finished_ = Status::Idle;
    return s;
}

}  // namespace sw
