#pragma once

// Qt-free reads of the Windows location service through the COM Location API.

namespace merovin::os {

// What the service says about latitude and longitude reports for this program.
enum class WindowsLocationState { available, denied, unsupported, failed, timedOut };

struct WindowsLocationFix {
    WindowsLocationState state = WindowsLocationState::failed;
    double latitude = 0;
    double longitude = 0;
};

// Each call blocks on the calling thread (it joins the thread's multithreaded COM apartment), so run it on a
// worker. The state: `denied` when the user or the policy turned location off for desktop programs,
// `unsupported` without a location service.
WindowsLocationState windowsLocationState();
// Asks the system to let the program read locations (where the system still asks), then the state.
WindowsLocationState requestWindowsLocation();
// One fix at high accuracy: the last known one at once, else the next one within `timeoutMs`.
WindowsLocationFix readWindowsLocation(int timeoutMs);

} // namespace merovin::os
