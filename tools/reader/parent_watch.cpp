/*
 * Tells whether a process id still names a running process, by waiting zero time on a handle on
 * Windows, and elsewhere by sending signal 0 and then reading the state in /proc.
 */
#include "parent_watch.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>
#include <unistd.h>
#endif

namespace kestrune {

bool processIsAlive(long long pid)
{
    // To kill(), zero and negative ids mean process groups, which would answer for something else.
    if (pid <= 0) {
        return false;
    }
#ifdef _WIN32
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        return false;
    }
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#else
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) {
        return false;
    }
    // A parent that died but was not reaped yet still answers kill(); its state says so.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content;
    if (stat && std::getline(stat, content)) {
        // The name before the state may itself contain ')', so the last one counts: "7 (a) b) S 1"
        // gives 'S'.
        const auto close = content.rfind(')');
        if (close != std::string::npos && close + 2 < content.size()) {
            const char state = content[close + 2];
            return state != 'Z' && state != 'X';
        }
    }
    return true;
#endif
}

} // namespace kestrune
