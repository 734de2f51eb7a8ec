/*
 * Takes the folder's lock in the constructor and keeps it by holding the descriptor open until the
 * destructor; state_ starts as Unavailable, so those failures need only set error_.
 */
#include "engine/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sw {

DataDirLock::DataDirLock(const std::filesystem::path& directory) {
    std::error_code ec;
    // A failure here is not checked, because the open below then fails and reports it.
    std::filesystem::create_directories(directory, ec);
    const std::filesystem::path file = directory / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            state_ = State::HeldElsewhere;
            char buf[32] = {};
            // Reading one byte less than the zeroed buffer keeps the text terminated; without
            // digits strtol() yields 0, meaning unknown.
            if (::pread(fd_, buf, sizeof buf - 1, 0) > 0)
                holder_ = std::strtol(buf, nullptr, 10);
        } else {
            error_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    // Without the id the lock still holds; a second copy's message just lacks the number.
    if (::ftruncate(fd_, 0) == 0)
        (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0)
        ::close(fd_);  // releases the lock
}

}  // namespace sw
