/*
 * Decides by a non-blocking flock on a per-user file whether this process is the first instance.
 * acquire joins the folder from runtimeFolder with the name from lockFileName, opens that file and
 * keeps the descriptor in handle_. The file may stay on disk between runs, since the lock on it
 * counts and not its presence.
 */
#include "app/services/single_instance/single_instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace merovin::os {

namespace {

// The user's runtime folder; without one a folder of the user's own under /tmp.
std::string runtimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0') {
        return runtime;
    }
    const std::string folder = "/tmp/merovin-runtime-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    // lstat does not follow a symbolic link, so a link at this path is refused, as is a folder of
    // another user.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        return {};
    }
    return folder;
}

// "Local\Merovin.Desktop.SingleInstance" -> "Merovin.Desktop.SingleInstance.lock"
std::string lockFileName(const std::string& name)
{
    std::string base = name;
    const auto slash = base.find_last_of("\\/");
    if (slash != std::string::npos) {
        base = base.substr(slash + 1);
    }
    return base + ".lock";
}

} // namespace

SingleInstanceLock::SingleInstanceLock(std::string name) : name_(std::move(name))
{
}

SingleInstanceLock::~SingleInstanceLock() = default; // the lock is released when the process ends

SingleInstanceVerdict SingleInstanceLock::acquire()
{
    // A second open would get its own file description, and flock would then report this process's
    // own lock as a conflict.
    if (handle_ != 0) {
        return SingleInstanceVerdict::firstInstance;
    }
    const std::string folder = runtimeFolder();
    if (folder.empty()) {
        return SingleInstanceVerdict::unavailable;
    }
    const std::string path = folder + "/" + lockFileName(name_);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return SingleInstanceVerdict::unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno. EWOULDBLOCK means another holder, other
        // errors mean the lock could not be tried.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? SingleInstanceVerdict::secondInstance : SingleInstanceVerdict::unavailable;
    }
    handle_ = fd; // kept open (and locked) for the rest of the process
    return SingleInstanceVerdict::firstInstance;
}

} // namespace merovin::os
