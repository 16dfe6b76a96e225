/*
 * Gives the process a console to write to: its parent's, or a new one when there is none and a
 * debugger is attached.
 */
#include "host/os/windows/console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace merovin::host {

void attachOrCreateConsole()
{
    // AllocConsole fails when the process already has a console; the streams then stay as they
    // are.
    if (!::AllocConsole()) {
        return;
    }
    FILE* unused = nullptr;
    if (::freopen_s(&unused, "CONOUT$", "w", stdout) != 0) {
        ::_dup2(::_fileno(stdout), 1);
    }
    if (::freopen_s(&unused, "CONOUT$", "w", stderr) != 0) {
        ::_dup2(::_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio();
}

void prepareConsole()
{
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent()) {
        attachOrCreateConsole();
    }
}

} // namespace merovin::host
