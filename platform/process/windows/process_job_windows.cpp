#include "platform/process/process_job.h"

#include <windows.h>

namespace merovin {

ProcessJob::ProcessJob()
{
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) {
        return;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
        ::CloseHandle(job);
        return;
    }
    job_ = job;
}

ProcessJob::~ProcessJob()
{
    if (job_ != nullptr) {
        // The last handle: whatever still runs in the job ends with it.
        ::CloseHandle(static_cast<HANDLE>(job_));
    }
}

void ProcessJob::prepareChild()
{
}

bool ProcessJob::adopt(std::int64_t pid)
{
    if (job_ == nullptr || pid <= 0) {
        return false;
    }
    HANDLE process = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        return false;
    }
    const bool adopted = ::AssignProcessToJobObject(static_cast<HANDLE>(job_), process) != 0;
    ::CloseHandle(process);
    return adopted;
}

void ProcessJob::terminate()
{
}

void ProcessJob::kill()
{
    if (job_ != nullptr) {
        ::TerminateJobObject(static_cast<HANDLE>(job_), 1);
    }
}

} // namespace merovin
