#include "platform/process/process_ids.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace merovin {

std::int64_t currentProcessId()
{
    return static_cast<std::int64_t>(::getpid());
}

bool killProcessById(std::int64_t pid, std::string* error)
{
    // 0 and negative ids name process groups; never signal those.
    if (pid <= 0) {
        if (error) {
            *error = "invalid process id";
        }
        return false;
    }
    if (::kill(static_cast<pid_t>(pid), SIGKILL) != 0) {
        if (error) {
            *error = std::strerror(errno);
        }
        return false;
    }
    return true;
}

} // namespace merovin
