#pragma once

#include <string>
#include <vector>

namespace merovin::host {

// UTF-16 to UTF-8; a missing, empty or unconvertible text gives an empty string.
std::string utf8FromWide(const wchar_t* text);

// The arguments of GetCommandLineW after the program name, as UTF-8.
std::vector<std::string> commandLineArgumentsUtf8();

} // namespace merovin::host
