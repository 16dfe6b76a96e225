#include "platform/firebase/firestore/cache_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace merovin::firestore {

CacheLock::~CacheLock()
{
    release();
}

bool CacheLock::acquire(const QString& path)
{
    release();
    const QByteArray native = path.toLocal8Bit();
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // Both kinds of lock, since neither sees the other: a whole-file flock, and an open-file-description
    // record lock, which conflicts with record locks of other processes and is not lost when some other
    // descriptor of the file in this process is closed.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return false;
    }
    handle_ = fd;
    return true;
}

void CacheLock::release()
{
    if (handle_ != kNone) {
        ::close(static_cast<int>(handle_));
        handle_ = kNone;
    }
}

} // namespace merovin::firestore
