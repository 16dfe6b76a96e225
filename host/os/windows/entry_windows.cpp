/*
 * Starts the process: prepares the console and a single-threaded COM apartment, then runs the host
 * with the executable's path and the UTF-8 arguments. The host's code becomes the exit code.
 */
#include "host/host_run.h"
#include "host/os/windows/command_line.h"
#include "host/os/windows/console.h"

#include <windows.h>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    merovin::host::prepareConsole();
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    wchar_t modulePath[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, modulePath, MAX_PATH);
    const int code =
        merovin::host::runHost(merovin::host::utf8FromWide(modulePath), merovin::host::commandLineArgumentsUtf8());
    if (code != 0) {
        return code; // COM stays initialised on this path
    }
    ::CoUninitialize();
    return 0;
}
