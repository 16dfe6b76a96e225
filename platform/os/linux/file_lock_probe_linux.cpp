#include "platform/os/file_lock_probe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace merovin::os {

FileLockProbe probeFileLock(const std::string& path)
{
    FileLockProbe probe;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return probe;
    }
    probe.exists = true;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        probe.errorCode = errno;
        probe.errorText = std::strerror(probe.errorCode);
        return probe;
    }
    // Both kinds, since neither sees the other: record locks (the ones a database holds on its files;
    // they never conflict within one process) and whole-file flock locks.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    bool recordLocked = false;
    if (::fcntl(fd, F_SETLK, &lock) == 0) {
        recordLocked = true;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::flock(fd, LOCK_UN);
            probe.lockable = true;
        }
    }
    if (!probe.lockable) {
        probe.errorCode = errno;
        probe.errorText = std::strerror(probe.errorCode);
        probe.inUse = probe.errorCode == EAGAIN || probe.errorCode == EACCES || probe.errorCode == EWOULDBLOCK;
    }
    if (recordLocked) {
        lock.l_type = F_UNLCK;
        ::fcntl(fd, F_SETLK, &lock);
    }
    ::close(fd);
    return probe;
}

} // namespace merovin::os
