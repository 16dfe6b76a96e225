#pragma once

#include <string>

namespace merovin::windows {

// The current user's Run key ("Software\Microsoft\Windows\CurrentVersion\Run") through the registry API.
// Each call answers 0 (ERROR_SUCCESS) or the Win32 error code.
long queryRunValue(const std::wstring& name);
long setRunValue(const std::wstring& name, const std::wstring& data);
long deleteRunValue(const std::wstring& name);

} // namespace merovin::windows
