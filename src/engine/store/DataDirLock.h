#pragma once
// One running game per data folder: an advisory lock (flock) on "sitework.lock" inside the
// folder, held for the life of the object. The kernel drops it when the process ends in any
// way (a crash or kill -9 included), so a stale lock never blocks the next start. The file
// holds the owner's process id, for the message a second copy shows.

#include <filesystem>
#include <string>

namespace sw {

class DataDirLock {
public:
    static constexpr const char* kFileName = "sitework.lock";

    enum class State {
        Held,           // this process owns the folder
        HeldElsewhere,  // another process holds the lock
        Unavailable,    // no lock file can be made (e.g. a read-only folder): nothing to guard
    };

    // Creates the folder if needed and tries to take the lock without waiting.
    explicit DataDirLock(const std::filesystem::path& directory);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    State state() const { return state_; }
    // The process id written by the holder when state() is HeldElsewhere (0 if unknown).
    long holder() const { return holder_; }
    // Why the lock is Unavailable.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    long holder_ = 0;
    std::string error_;
};

}  // namespace sw
