#pragma once

// Qt-free, so that the Windows entry can call it.
#include <string>
#include <vector>

namespace merovin::host {

// Runs the host: window, application library, message loop. Returns the process exit code.
int runHost(const std::string& programPath, const std::vector<std::string>& arguments);

} // namespace merovin::host
