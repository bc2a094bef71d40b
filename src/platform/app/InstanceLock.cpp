/*
 * Takes an exclusive, non-blocking flock on a file in the data folder and keeps its descriptor in
 * lockFd, whose closing gives the lock up.
 */
#include "platform/app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {
int lockFd = -1;
}

InstanceLock::Result InstanceLock::Acquire(const std::filesystem::path& dataDir, std::string* why) {
    // flock ties a lock to the opened file, so a second open in this process would clash with our
    // own lock; the old one goes first.
    Release();
    const std::filesystem::path file = dataDir / fileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock works on a descriptor opened for reading too: a lock file we may not write still serves.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = file.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since close may overwrite errno before it is tested.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            if (why) *why = "the data folder " + dataDir.string() + " is in use by another running game";
            return Result::InUse;
        }
        if (why) *why = file.string() + ": " + std::strerror(err);
        return Result::Unavailable;
    }
    lockFd = fd;
    return Result::Held;
}

void InstanceLock::Release() {
    if (lockFd >= 0) ::close(lockFd);
    lockFd = -1;
}

} // namespace engine
