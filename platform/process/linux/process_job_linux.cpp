#include "platform/process/process_job.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace merovin {

ProcessJob::ProcessJob() = default;

ProcessJob::~ProcessJob() = default;

void ProcessJob::prepareChild()
{
    const pid_t parent = ::getppid();
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the request took effect.
    if (::getppid() != parent) {
        ::_exit(1);
    }
}

bool ProcessJob::adopt(std::int64_t pid)
{
    group_ = pid > 0 ? pid : 0;
    return group_ != 0;
}

void ProcessJob::terminate()
{
    if (group_ > 0) {
        ::kill(static_cast<pid_t>(-group_), SIGTERM);
    }
}

void ProcessJob::kill()
{
    if (group_ > 0) {
        ::kill(static_cast<pid_t>(-group_), SIGKILL);
    }
}

} // namespace merovin
