#include "platform/process/process_ids.h"

#include <windows.h>

namespace merovin {

namespace {

std::string lastErrorText()
{
    return "Windows error " + std::to_string(::GetLastError());
}

} // namespace

std::int64_t currentProcessId()
{
    return static_cast<std::int64_t>(::GetCurrentProcessId());
}

bool killProcessById(std::int64_t pid, std::string* error)
{
    if (pid <= 0) {
        if (error) {
            *error = "invalid process id";
        }
        return false;
    }
    HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
    if (!process) {
        if (error) {
            *error = lastErrorText();
        }
        return false;
    }
    const bool ended = ::TerminateProcess(process, 1) != 0;
    if (!ended && error) {
        *error = lastErrorText();
    }
    ::CloseHandle(process);
    return ended;
}

} // namespace merovin
